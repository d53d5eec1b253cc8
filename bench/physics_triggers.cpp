// One trigger step over traffic strung along a curving road: our collision world against
// Bullet's (dynamic-tree broad phase, box-box narrow phase) on the same boxes in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

#ifdef BR_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using engine::Obb;
using engine::Quat;
using engine::Vec3;

constexpr float kStep = 0.02f;
const Vec3 kCarHalf(1.8f, 1.2f, 4.0f);

// Cars at random lateral offsets, one every 6 units of road on average, each driving at its
// own speed so that they pass one another; the road bends gently, and a car reaching its end
// starts again at the beginning.
class RoadTraffic {
 public:
  // Length grows with the count, so the density stays the same at any size: 100 cars get 600
  // units, 10000 get 60000. The fixed seed gives equal counts equal traffic, which lets separate
  // scenes be compared.
  explicit RoadTraffic(int count) : length_(6.0f * static_cast<float>(count)) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    cars_.resize(count);
    poses_.resize(count);
    for (Car& c : cars_) {
      c.along = unit(rng) * length_;
      // Lateral offsets run from -15 to 14. Speeds run from 90 to 110, so a car covers 1.8 to 2.2
      // units in a 0.02 step.
      c.lateral = -15.0f + 29.0f * unit(rng);
      c.speed = 90.0f + 20.0f * unit(rng);
    }
    place();
  }
  int size() const { return static_cast<int>(cars_.size()); }
  // Moving the cars is the game's work, not the trigger step's: it happens outside the timing.
  void advance() {
    for (Car& c : cars_) {
      c.along += c.speed * kStep;
      // One subtraction is enough, since a step of at most about 2.2 units is shorter than even a
      // one-car road of 6.
      if (c.along > length_) c.along -= length_;
    }
    place();
  }
  const Obb& pose(int i) const { return poses_[i]; }

 private:
  void place() {
    for (std::size_t i = 0; i < cars_.size(); ++i) poses_[i] = computePose(cars_[i]);
  }
  struct Car {
    float along, lateral, speed;
  };
  // The centre line is x = 40 sin(s / 300), and forward is its slope: at s = 0 it points along
  // (0.133, 0, 1), a yaw of about 7.6 degrees. Right is forward turned a quarter in the ground
  // plane, so the lateral offset stays square to the road. The centre height of 1.2 equals the
  // half height, which puts the box bottoms at y = 0.
  Obb computePose(const Car& c) const {
    const float s = c.along;
    const Vec3 centre(40.0f * std::sin(s / 300.0f), 1.2f, s);
    const Vec3 forward = glm::normalize(Vec3(40.0f / 300.0f * std::cos(s / 300.0f), 0.0f, 1.0f));
    const Vec3 right(forward.z, 0.0f, -forward.x);
    const Quat rotation = glm::angleAxis(std::atan2(forward.x, forward.z), Vec3(0, 1, 0));
    return engine::makeObb(centre + right * c.lateral, kCarHalf, rotation);
  }

  float length_;
  std::vector<Car> cars_;
  std::vector<Obb> poses_;
};

using PairSet = std::set<std::pair<int, int>>;

// Uses the car index as the proxy id in step() and compares event ids as car indices, so it
// depends on create() handing out 0, 1, 2 and so on in call order. The traffic is held by
// reference and must outlive the scene.
class OurScene {
 public:
  explicit OurScene(RoadTraffic& traffic) : traffic_(traffic) {
    for (int i = 0; i < traffic.size(); ++i)
      world_.create(traffic.pose(i), engine::ProxyFilter{20, true, static_cast<std::uint32_t>(i + 1)},
                    static_cast<std::uint64_t>(i));
  }
  void step() {
    for (int i = 0; i < traffic_.size(); ++i) world_.setPose(static_cast<engine::CollisionWorld::ProxyId>(i), traffic_.pose(i));
    world_.step();
  }
  PairSet overlaps() const {
    PairSet pairs;
    // An end event means the pair has parted, so it is left out. minmax puts the smaller index
    // first, making (7, 3) and (3, 7) one entry. It returns references to the cast temporaries, so
    // its result must be used within this expression and not kept in an auto variable.
    for (const auto& e : world_.events())
      if (e.phase != engine::ContactPhase::end) pairs.insert(std::minmax(static_cast<int>(e.a), static_cast<int>(e.b)));
    return pairs;
  }
  std::size_t eventCount() const { return world_.events().size(); }

 private:
  RoadTraffic& traffic_;
  engine::CollisionWorld world_;
};

// The same traffic as scene objects: a trigger box and a kinematic body on each car, and a
// component that counts its callbacks. The step includes reading every transform.
class Counter : public engine::Component {
  ENGINE_COMPONENT(Counter, 0)
 public:
  std::size_t calls = 0;
  void onTriggerBegin(engine::Collider&) override { ++calls; }
  void onTriggerContinue(engine::Collider&) override { ++calls; }
  void onTriggerEnd(engine::Collider&) override { ++calls; }
};

class EngineScene {
 public:
  explicit EngineScene(RoadTraffic& traffic) : traffic_(traffic) {
    for (int i = 0; i < traffic.size(); ++i) {
      engine::SceneObject& car = world_.createObject("Car");
      car.setLayer(20);
      auto& box = car.addComponent<engine::BoxCollider>();
      box.size = kCarHalf * 2.0f;
      box.isTrigger = true;
      car.addComponent<engine::RigidBody>().movesOnlyWhenPlaced = true;
      car.addComponent<Counter>();
      cars_.push_back(&car.transform());
    }
    place();
  }
  // Moving the cars is the game's work; the bench times only the physics step.
  void place() {
    for (int i = 0; i < traffic_.size(); ++i) {
      const Obb& p = traffic_.pose(i);
      cars_[i]->setPosition(p.center);
      cars_[i]->setRotation(glm::quat_cast(glm::mat3(p.axis[0], p.axis[1], p.axis[2])));
    }
  }
  void step() { physics_.fixedStep(world_, kStep); }
  std::size_t contacts() const { return physics_.contactCount(); }

 private:
  RoadTraffic& traffic_;
  engine::World world_;
  // Must stay below world_: members are built in declaration order, and this reference is taken
  // from the world.
  engine::PhysicsSystem& physics_ = world_.system<engine::PhysicsSystem>();
  std::vector<engine::Transform*> cars_;
};

#ifdef BR_HAVE_BULLET
btTransform toBt(const Obb& box) {
  btMatrix3x3 basis(box.axis[0].x, box.axis[1].x, box.axis[2].x, box.axis[0].y, box.axis[1].y, box.axis[2].y, box.axis[0].z,
                    box.axis[1].z, box.axis[2].z);
  return btTransform(basis, btVector3(box.center.x, box.center.y, box.center.z));
}

class BulletScene {
 public:
  explicit BulletScene(RoadTraffic& traffic)
      : traffic_(traffic),
        dispatcher_(&config_),
        shape_(btVector3(kCarHalf.x, kCarHalf.y, kCarHalf.z)),
        world_(&dispatcher_, &broadphase_, &config_) {
    shape_.setMargin(0);
    objects_.resize(traffic.size());
    for (int i = 0; i < traffic.size(); ++i) {
      btCollisionObject& o = objects_[i];
      o.setCollisionShape(&shape_);
      o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o.setActivationState(DISABLE_DEACTIVATION);
      o.setUserIndex(i);
      o.setWorldTransform(toBt(traffic.pose(i)));
      world_.addCollisionObject(&o);
    }
  }
  // `freshContacts`: forget the contact points kept from earlier steps first. Bullet keeps a
  // pair's points while they stay within its breaking distance (0.02), moved with the boxes, so
  // a pair that slid a hair apart can still hold a point at depth zero: the check compares what
  // each world finds in this step's poses.
  void step(bool freshContacts = false) {
    for (int i = 0; i < traffic_.size(); ++i) objects_[i].setWorldTransform(toBt(traffic_.pose(i)));
    if (freshContacts)
      for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) dispatcher_.getManifoldByIndexInternal(m)->clearManifold();
    world_.performDiscreteCollisionDetection();
    // The trigger step needs the overlapping pairs: manifolds holding a penetrating point.
    touching_ = 0;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      for (int k = 0; k < manifold->getNumContacts(); ++k)
        if (manifold->getContactPoint(k).getDistance() <= 0) {
          ++touching_;
          break;
        }
    }
  }
  PairSet overlaps() const {
    PairSet pairs;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      for (int k = 0; k < manifold->getNumContacts(); ++k)
        if (manifold->getContactPoint(k).getDistance() <= 0) {
          pairs.insert(std::minmax(manifold->getBody0()->getUserIndex(), manifold->getBody1()->getUserIndex()));
          break;
        }
    }
    return pairs;
  }

 private:
  RoadTraffic& traffic_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btBoxShape shape_;
  std::vector<btCollisionObject> objects_;
  btCollisionWorld world_;  // last, so it lets go of the objects before they go
  int touching_ = 0;
};

// The referee where the two disagree: the separating-axis test on the same boxes in double,
// the centres subtracted first. How far apart the boxes are along the axis that parts them most
// (negative: how deep they overlap). Axes of nearly parallel edges are left out, as both do.
double separation(const Obb& a, const Obb& b) {
  using D3 = glm::dvec3;
  const D3 d = D3(b.center) - D3(a.center);
  const D3 ha(a.halfExtents), hb(b.halfExtents);
  D3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = D3(a.axis[i]);
  for (int i = 0; i < 3; ++i) axes[n++] = D3(b.axis[i]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const D3 c = glm::cross(D3(a.axis[i]), D3(b.axis[j]));
      if (glm::length(c) > 1e-6) axes[n++] = glm::normalize(c);
    }
  double most = -1e300;
  for (int k = 0; k < n; ++k) {
    const D3& l = axes[k];
    double r = 0.0;
    for (int i = 0; i < 3; ++i)
      r += ha[i] * std::fabs(glm::dot(D3(a.axis[i]), l)) + hb[i] * std::fabs(glm::dot(D3(b.axis[i]), l));
    most = std::max(most, std::fabs(glm::dot(d, l)) - r);
  }
  return most;
}

// Both worlds must see the same overlaps, or the race means nothing. Where they part, the
// referee decides: our answer must be its answer, unless the boxes touch to within rounding,
// where either answer is fair. Rounding here is a few float steps at the boxes' distance from
// the origin (at 600,000 a step is 1/16; Bullet works out contact depths from points in world
// coordinates) and the slack our test adds for nearly parallel edges.
bool oursIsRight(const Obb& p, const Obb& q, bool oursOverlap) {
  const double gap = separation(p, q);
  const float far = std::max(glm::length(p.center), glm::length(q.center));
  const double steps = 4.0 * (std::nextafter(far, 2.0f * far + 1.0f) - far);
  const Vec3 h = p.halfExtents + q.halfExtents;
  const double slack = 1e-5 * (h.x + h.y + h.z);
  return std::fabs(gap) <= steps + slack || (oursOverlap == (gap <= 0.0));
}

void requireSameOverlaps(int count) {
  RoadTraffic traffic(count);
  OurScene ours(traffic);
  BulletScene bullet(traffic);
  std::size_t total = 0;
  int touches = 0;
  for (int s = 0; s < 20; ++s) {
    traffic.advance();
    ours.step();
    bullet.step(true);
    const PairSet a = ours.overlaps();
    const PairSet b = bullet.overlaps();
    bool agree = true;
    for (const auto& [only, other, oursOverlap] : {std::tuple{&a, &b, true}, std::tuple{&b, &a, false}})
      for (const auto& pair : *only)
        if (!other->count(pair)) {
          ++touches;
          if (!oursIsRight(traffic.pose(pair.first), traffic.pose(pair.second), oursOverlap)) agree = false;
        }
    if (!agree) {
      std::fprintf(stderr, "overlap sets differ at %d boxes, step %d\n", count, s);
      for (const auto& [name, only, other] : {std::tuple{"ours", &a, &b}, std::tuple{"Bullet's", &b, &a}})
        for (const auto& pair : *only)
          if (!other->count(pair)) {
            const Obb& p = traffic.pose(pair.first);
            const Obb& q = traffic.pose(pair.second);
            std::fprintf(stderr, "  only in %s: %d (%.3f %.3f %.3f) and %d (%.3f %.3f %.3f), %g apart\n", name, pair.first,
                         p.center.x, p.center.y, p.center.z, pair.second, q.center.x, q.center.y, q.center.z, separation(p, q));
          }
      std::abort();
    }
    total += a.size();
  }
  if (touches > 0)
    std::fprintf(stderr, "%d boxes: %d pairs touch within rounding, where the two worlds may part\n", count, touches);
  if (total == 0) {
    std::fprintf(stderr, "no overlaps at %d boxes: the layout tests nothing\n", count);
    std::abort();
  }
}
#endif

// Scene must be constructible from a RoadTraffic& and have a step().
template <typename Scene>
void runSteps(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
#ifdef BR_HAVE_BULLET
  // The library may call this function several times for one count while it settles the
  // iterations, and the set lets the costly check run just once. Each Scene type has its own set,
  // so both contenders do the check for themselves.
  static std::set<int> checked;
  if (checked.insert(count).second) requireSameOverlaps(count);
#endif
  RoadTraffic traffic(count);
  Scene scene(traffic);
  for (int warm = 0; warm < 50; ++warm) {  // buffers reach their steady size
    traffic.advance();
    scene.step();
  }
  std::size_t allocations = 0;
  for (auto _ : state) {
    traffic.advance();
    // Read right around step(), so allocations made by anything else in the loop aren't counted.
    const std::size_t before = bench::allocationCount();
    scene.step();
    allocations += bench::allocationCount() - before;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["boxes"] = count;
  // The two flags turn the count into time per box: 1000 boxes at 200 microseconds a step show as
  // 200 ns.
  state.counters["ns_per_box"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OurTriggerStep(benchmark::State& state) { runSteps<OurScene>(state); }

// The whole engine step over scene objects, with callbacks delivered.
void BM_EngineTriggerStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RoadTraffic traffic(count);
  EngineScene scene(traffic);
  for (int warm = 0; warm < 50; ++warm) {
    traffic.advance();
    scene.place();
    scene.step();
  }
  std::size_t allocations = 0;
  std::size_t contacts = 0;
  for (auto _ : state) {
    traffic.advance();
    scene.place();
    const std::size_t before = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    scene.step();
    const auto end = std::chrono::steady_clock::now();
    allocations += bench::allocationCount() - before;
    contacts += scene.contacts();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["contacts"] = static_cast<double>(contacts) / steps;
  state.counters["boxes"] = count;
  state.counters["ns_per_box"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineTriggerStep)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurTriggerStep)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

#ifdef BR_HAVE_BULLET
void BM_BulletTriggerStep(benchmark::State& state) { runSteps<BulletScene>(state); }
BENCHMARK(BM_BulletTriggerStep)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
