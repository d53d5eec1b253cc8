// Our box geometry against Bullet's on the same random shapes. Bullet is the trusted peer here
// only; the game never links it.
#ifdef BR_HAVE_BULLET
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Geometry.h"

namespace engine {
namespace {

// Closer to touching than this, the two implementations may honestly disagree.
constexpr float kTouchTolerance = 1e-4f;

struct RandomBox {
  Vec3 center;
  Vec3 half;
  Quat rotation;
};

class Shapes {
 public:
  explicit Shapes(unsigned seed) : rng_(seed) {}
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  Vec3 point(float extent) { return Vec3(uniform(-extent, extent), uniform(-extent, extent), uniform(-extent, extent)); }
  Quat rotation() {
    std::normal_distribution<float> n;
    return glm::normalize(Quat(n(rng_), n(rng_), n(rng_), n(rng_)));
  }
  Vec3 direction() {
    std::normal_distribution<float> n;
    return glm::normalize(Vec3(n(rng_), n(rng_), n(rng_)));
  }
  RandomBox box(float extent, float minHalf, float maxHalf) {
    return {point(extent), Vec3(uniform(minHalf, maxHalf), uniform(minHalf, maxHalf), uniform(minHalf, maxHalf)), rotation()};
  }

 private:
  std::mt19937 rng_;
};

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btTransform toBt(const RandomBox& b) {
  return btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), toBt(b.center));
}
Obb toObb(const RandomBox& b) { return makeObb(b.center, b.half, b.rotation); }

// Sharp-cornered Bullet box: the default margin would round the edges.
std::unique_ptr<btBoxShape> bulletBox(const Vec3& half) {
  auto shape = std::make_unique<btBoxShape>(toBt(half));
  shape->setMargin(0);
  return shape;
}

// Signed distance between the boxes by GJK (separation) and EPA (penetration depth).
std::optional<float> bulletSeparation(const RandomBox& a, const RandomBox& b) {
  auto shapeA = bulletBox(a.half);
  auto shapeB = bulletBox(b.half);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(shapeA.get(), shapeB.get(), &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = toBt(a);
  input.m_transformB = toBt(b);
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  if (!result.m_hasResult) return std::nullopt;
  return result.m_distance;
}

TEST(BulletOracle, OrientedBoxPairsGetBulletsVerdict) {
  Shapes shapes(20240611);
  int compared = 0;
  int overlapping = 0;
  int nearTouching = 0;
  int noAnswer = 0;
  for (int i = 0; i < 10000; ++i) {
    const RandomBox a = shapes.box(3.0f, 0.1f, 2.0f);
    const RandomBox b = shapes.box(3.0f, 0.1f, 2.0f);
    const auto separation = bulletSeparation(a, b);
    if (!separation) {
      ++noAnswer;
      continue;
    }
    if (std::fabs(*separation) < kTouchTolerance) {
      ++nearTouching;
      continue;
    }
    const bool bulletSays = *separation < 0.0f;
    ASSERT_EQ(overlaps(toObb(a), toObb(b)), bulletSays) << "pair " << i << ": Bullet's signed distance " << *separation;
    ++compared;
    overlapping += bulletSays ? 1 : 0;
  }
  // The comparison must cover most pairs and both verdicts.
  EXPECT_GE(compared, 9900) << "near touching " << nearTouching << ", no answer " << noAnswer;
  EXPECT_GT(overlapping, 2000);
  EXPECT_GT(compared - overlapping, 2000);
}

// Pairs brought within a few hundredths of touching, where edge-against-edge contacts and the
// tolerance for nearly parallel edges decide the verdict.
TEST(BulletOracle, CloseCallBoxPairsGetBulletsVerdict) {
  Shapes shapes(4242);
  int compared = 0;
  int overlapping = 0;
  for (int i = 0; i < 2000; ++i) {
    RandomBox a = shapes.box(0.0f, 0.1f, 2.0f);
    RandomBox b = shapes.box(0.0f, 0.1f, 2.0f);
    const Vec3 direction = shapes.direction();
    const float target = (i % 2 == 0 ? 1.0f : -1.0f) * shapes.uniform(1e-3f, 0.05f);
    float near = 0.0f;  // centres together: overlapping
    float far = glm::length(a.half) + glm::length(b.half) + 0.1f;
    for (int k = 0; k < 30; ++k) {
      const float mid = 0.5f * (near + far);
      b.center = direction * mid;
      const auto sep = bulletSeparation(a, b);
      if (sep && *sep < target) near = mid;
      else far = mid;
    }
    b.center = direction * near;
    const auto separation = bulletSeparation(a, b);
    if (!separation || std::fabs(*separation) < kTouchTolerance) continue;
    const bool bulletSays = *separation < 0.0f;
    ASSERT_EQ(overlaps(toObb(a), toObb(b)), bulletSays) << "pair " << i << ": Bullet's signed distance " << *separation;
    ++compared;
    overlapping += bulletSays ? 1 : 0;
  }
  EXPECT_GE(compared, 1900);
  EXPECT_GT(overlapping, 800);
  EXPECT_GT(compared - overlapping, 800);
}

// Bullet's world ray test runs a convex cast that stops once it is within about 0.01 of the
// surface (the square root of its convergence threshold), so its hit distances are short by up
// to that much. Its verdicts are compared away from that band; its distances are then checked
// with Bullet's exact ray-box routine in the frame of the box it picked.
constexpr float kBulletRayCastTolerance = 0.011f;

// Whether the ray's verdict on some box flips when every box grows or shrinks by `slack`, or
// the ray starts inside a box (our ray casts look out of a volume they start in, Bullet's stop).
bool rayNearTouching(const std::vector<RandomBox>& boxes, const Ray& ray, float length, float slack) {
  for (const RandomBox& b : boxes) {
    const Obb grown = makeObb(b.center, b.half + slack, b.rotation);
    const Obb shrunk = makeObb(b.center, b.half - slack, b.rotation);
    if (contains(grown, ray.origin)) return true;
    if (raycast(grown, ray, length).has_value() != raycast(shrunk, ray, length).has_value()) return true;
  }
  return false;
}

// The two nearest boxes along the ray are so close in distance that either may be reported.
bool nearestIsAmbiguous(const std::vector<RandomBox>& boxes, const Ray& ray, float length, float slack) {
  float first = length + 1;
  float second = length + 1;
  for (const RandomBox& b : boxes)
    if (const auto hit = raycast(toObb(b), ray, length)) {
      if (hit->distance < first) {
        second = first;
        first = hit->distance;
      } else if (hit->distance < second) {
        second = hit->distance;
      }
    }
  return second <= length && second - first < slack;
}

// Bullet's exact slab test, run in the box's own frame.
std::optional<float> bulletExactDistance(const RandomBox& box, const Ray& ray, float length) {
  const btTransform frame = toBt(box);
  const btVector3 from = frame.invXform(toBt(ray.origin));
  const btVector3 to = frame.invXform(toBt(ray.origin + ray.direction * length));
  btScalar param = 1;
  btVector3 normal;
  if (!btRayAabb(from, to, -toBt(box.half), toBt(box.half), param, normal)) return std::nullopt;
  return param * length;
}

// Rarely (about one ray in a thousand here) the convex cast reports a hit point well off the box it
// names, which Bullet's own exact ray-box test denies; such answers are no verdict at all.
bool bulletHitIsOnItsBox(const btCollisionWorld::ClosestRayResultCallback& result,
                         const std::vector<std::unique_ptr<btCollisionObject>>& objects, const std::vector<RandomBox>& boxes) {
  for (std::size_t k = 0; k < objects.size(); ++k) {
    if (objects[k].get() != result.m_collisionObject) continue;
    const Vec3 p(result.m_hitPointWorld.x(), result.m_hitPointWorld.y(), result.m_hitPointWorld.z());
    return glm::length(closestPoint(toObb(boxes[k]), p) - p) <= kBulletRayCastTolerance;
  }
  return false;
}

TEST(BulletOracle, RaysGetBulletsNearestHit) {
  Shapes shapes(7);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld bullet(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btBoxShape>> btShapes;
  std::vector<std::unique_ptr<btCollisionObject>> btObjects;
  std::vector<RandomBox> boxes;
  CollisionWorld ours;
  for (int i = 0; i < 60; ++i) {
    boxes.push_back(shapes.box(20.0f, 0.2f, 3.0f));
    btShapes.push_back(bulletBox(boxes.back().half));
    btObjects.push_back(std::make_unique<btCollisionObject>());
    btObjects.back()->setCollisionShape(btShapes.back().get());
    btObjects.back()->setWorldTransform(toBt(boxes.back()));
    bullet.addCollisionObject(btObjects.back().get());
    ASSERT_EQ(ours.create(toObb(boxes.back()), ProxyFilter{}, static_cast<std::uint64_t>(i)),
              static_cast<CollisionWorld::ProxyId>(i));
  }
  bullet.updateAabbs();

  constexpr float kLength = 60.0f;
  int compared = 0;
  int hits = 0;
  int bulletSelfContradicted = 0;
  for (int i = 0; i < 10000; ++i) {
    const Ray ray{shapes.point(25.0f), shapes.direction()};
    if (rayNearTouching(boxes, ray, kLength, kBulletRayCastTolerance) ||
        nearestIsAmbiguous(boxes, ray, kLength, kBulletRayCastTolerance))
      continue;
    btCollisionWorld::ClosestRayResultCallback result(toBt(ray.origin), toBt(ray.origin + ray.direction * kLength));
    bullet.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
    if (result.hasHit() && !bulletHitIsOnItsBox(result, btObjects, boxes)) {
      ++bulletSelfContradicted;
      continue;
    }
    const auto hit = ours.raycast(ray, kLength, kAllLayers);
    ASSERT_EQ(hit.has_value(), result.hasHit()) << "ray " << i;
    ++compared;
    if (!hit) continue;
    ++hits;
    ASSERT_EQ(btObjects[hit->proxy].get(), result.m_collisionObject) << "ray " << i;
    const float approximate = result.m_closestHitFraction * kLength;
    // Bullet stops short of the surface, by its tolerance measured along the normal.
    const float incidence = std::max(std::fabs(glm::dot(ray.direction, hit->hit.normal)), 0.01f);
    EXPECT_LE(approximate, hit->hit.distance + kTouchTolerance) << "ray " << i;
    EXPECT_LE(hit->hit.distance - approximate, kBulletRayCastTolerance / incidence) << "ray " << i;
    const auto exact = bulletExactDistance(boxes[hit->proxy], ray, kLength);
    ASSERT_TRUE(exact) << "ray " << i;
    ASSERT_NEAR(hit->hit.distance, *exact, kTouchTolerance) << "ray " << i;
  }
  EXPECT_GE(compared, 8000);
  EXPECT_LE(bulletSelfContradicted, compared / 200);
  RecordProperty("compared", compared);
  RecordProperty("bulletSelfContradicted", bulletSelfContradicted);
  EXPECT_GT(hits, 1000);
  EXPECT_GT(compared - hits, 1000);
}

// Every ray against every box, by the exact routine, away from exact touching.
TEST(BulletOracle, RayBoxDistancesMatchBulletsExactRayBoxTest) {
  Shapes shapes(99);
  int compared = 0;
  int hits = 0;
  constexpr float kLength = 40.0f;
  for (int i = 0; i < 10000; ++i) {
    const RandomBox box = shapes.box(4.0f, 0.1f, 3.0f);
    const Vec3 origin = shapes.point(15.0f);
    // Aimed at the box's neighbourhood, so that about half the rays hit.
    const Ray ray{origin, glm::normalize(box.center + shapes.point(3.0f) - origin)};
    if (rayNearTouching({box}, ray, kLength, kTouchTolerance)) continue;
    const auto exact = bulletExactDistance(box, ray, kLength);
    const auto hit = raycast(toObb(box), ray, kLength);
    ASSERT_EQ(hit.has_value(), exact.has_value()) << "ray " << i;
    ++compared;
    if (!hit) continue;
    ++hits;
    ASSERT_NEAR(hit->distance, *exact, kTouchTolerance) << "ray " << i;
  }
  EXPECT_GE(compared, 9000);
  EXPECT_GT(hits, 1500);
  EXPECT_GT(compared - hits, 1500);
}

}  // namespace
}  // namespace engine
#endif
