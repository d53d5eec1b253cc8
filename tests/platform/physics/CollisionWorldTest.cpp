/*
 * Checks how CollisionWorld tracks overlapping pairs and answers ray casts, using bare boxes
 * without scene objects. A proxy is created from a box, a filter and an order key; tests then
 * move, refilter, disable or destroy it and compare the events of the next step. A phase depends
 * on what the previous step saw, so the number and order of steps is part of what a test says. Ray
 * casts need no step before them. One test drives two worlds side by side to show that placing a
 * proxy by matrix equals giving it the finished box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "CaseName.h"
#include "Placement.h"
#include "platform/physics/CollisionWorld.h"

namespace engine {
namespace {

using Id = CollisionWorld::ProxyId;

// The default is 2 wide, so two of these side by side touch when their centres are 2 apart.
Obb cube(const Vec3& c, float half = 1.0f) { return makeObb(c, Vec3(half), identityRotation()); }

// The fields are the layer, whether it is a trigger, and the body's number, where 0 means no body.
const ProxyFilter kTriggerWithBody{0, true, 1};
const ProxyFilter kSolid{0, false, 0};

// Equality covers both ids and the phase, so comparing vectors of these also checks which proxy
// comes first in a pair and the order of the events.
struct Event {
  Id a, b;
  ContactPhase phase;
  bool operator==(const Event&) const = default;
};

// Each call advances the world by one step, so repeating it is not a harmless second look: a begin
// becomes a stay. The events are copied out, which keeps them usable after later steps.
std::vector<Event> stepEvents(CollisionWorld& world) {
  world.step();
  std::vector<Event> out;
  for (const auto& e : world.events()) out.push_back({e.a, e.b, e.phase});
  return out;
}

using P = ContactPhase;

// Orders handed out in creation order, as the physics system does with creation indices.
std::uint64_t next() {
  // The counter is shared by the tests of one run, so the values a test gets depend on what ran
  // before it. Rely on their rising order, not on the numbers.
  static std::uint64_t order = 100;
  return order++;
}

// At x = 5 the faces are 3 apart; at 1.5 the boxes overlap by 0.5. Begin and end are each reported
// by a single step, stay by every step between them.
TEST(CollisionWorld, BeginsStaysAndEndsAnOverlap) {
  CollisionWorld world;
  const Id trigger = world.create(cube(Vec3(0)), kTriggerWithBody, next());
  const Id wall = world.create(cube(Vec3(5, 0, 0)), kSolid, next());
  EXPECT_TRUE(stepEvents(world).empty());
  world.setPose(wall, cube(Vec3(1.5f, 0, 0)));
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, wall, P::begin}}));
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, wall, P::stay}}));
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, wall, P::stay}}));
  world.setPose(wall, cube(Vec3(5, 0, 0)));
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, wall, P::end}}));
  EXPECT_TRUE(stepEvents(world).empty());
}

struct FilterCase {
  const char* name;
  ProxyFilter a;
  ProxyFilter b;
  bool blockLayers;
  bool counts;
};

// A pair counts when at least one side is a trigger, at least one has a body, the two do not share
// a body, and their layers may collide. Each false row breaks one of these.
const FilterCase kFilterCases[] = {
    {"trigger with body meets solid", {3, true, 1}, {4, false, 0}, false, true},
    {"trigger meets solid with body", {3, true, 0}, {4, false, 2}, false, true},
    {"two triggers, one body", {3, true, 0}, {4, true, 2}, false, true},
    {"two bodies", {3, true, 5}, {4, false, 6}, false, true},
    {"same body", {3, true, 5}, {4, true, 5}, false, false},
    {"no trigger", {3, false, 1}, {4, false, 2}, false, false},
    {"no body", {3, true, 0}, {4, true, 0}, false, false},
    {"layers do not collide", {3, true, 1}, {4, false, 0}, true, false},
};

class CollisionWorldFilter : public ::testing::TestWithParam<FilterCase> {};

// The boxes overlap by 1 in every case, so the filters and the layer matrix alone decide the
// outcome.
TEST_P(CollisionWorldFilter, CountsAPairOnlyWhenTheRulesAllow) {
  const FilterCase& c = GetParam();
  CollisionWorld world;
  ProjectSettings settings;
  if (c.blockLayers) settings.setLayersCollide(c.a.layer, c.b.layer, false);
  world.setCollisionMatrix(settings.collisionMasks);
  world.create(cube(Vec3(0)), c.a, next());
  world.create(cube(Vec3(1, 0, 0)), c.b, next());
  world.step();
  EXPECT_EQ(world.events().size(), c.counts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollisionWorldFilter, ::testing::ValuesIn(kFilterCases), test::CaseName());

TEST(CollisionWorld, ChangingALayerSoThePairNoLongerCountsEndsIt) {
  CollisionWorld world;
  ProjectSettings settings;
  settings.setLayersCollide(18, 19, false);
  world.setCollisionMatrix(settings.collisionMasks);
  const Id car = world.create(cube(Vec3(0)), {20, true, 1}, next());
  const Id player = world.create(cube(Vec3(1, 0, 0)), {19, true, 0}, next());
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{car, player, P::begin}}));
  // Neither box moves. Layer 18 may not meet 19, so the refilter alone ends the pair, and with an
  // end event, unlike disabling a proxy.
  world.setFilter(car, {18, true, 1});
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{car, player, P::end}}));
}

// The two solids also touch each other, but without a trigger that pair does not count, which
// leaves two. Disabling forgets the pair silently, so enabling it again gives begin rather than
// stay.
TEST(CollisionWorld, DisablingOrDestroyingRaisesNoEndAndReEnablingBeginsAgain) {
  CollisionWorld world;
  const Id trigger = world.create(cube(Vec3(0)), kTriggerWithBody, next());
  const Id other = world.create(cube(Vec3(1, 0, 0)), kSolid, next());
  const Id third = world.create(cube(Vec3(-1, 0, 0)), kSolid, next());
  EXPECT_EQ(stepEvents(world).size(), 2u);
  world.setEnabled(other, false);
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, third, P::stay}}));
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, third, P::stay}}));
  world.setEnabled(other, true);
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, other, P::begin}, {trigger, third, P::stay}}));
  world.destroy(third);
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, other, P::stay}}));
  EXPECT_FALSE(world.isAlive(third));
}

// By order key the proxies run lowest 10, trigger 50, middle 70, reused 90, whatever their ids.
// The pairs are therefore (10, 50), (50, 70) and (50, 90), and the trigger is `b` in the first but
// `a` in the others.
TEST(CollisionWorld, OrdersEventsByOrderKeyNotById) {
  CollisionWorld world;
  const Id gone = world.create(cube(Vec3(100, 0, 0)), kSolid, 1);
  const Id trigger = world.create(cube(Vec3(0)), kTriggerWithBody, 50);
  world.destroy(gone);
  const Id reused = world.create(cube(Vec3(1, 0, 0)), kSolid, 90);  // takes the freed id
  EXPECT_EQ(reused, gone);
  const Id lowest = world.create(cube(Vec3(-1, 0, 0)), kSolid, 10);
  const Id middle = world.create(cube(Vec3(0, 1, 0)), kSolid, 70);
  // Pairs sort by their lower order, then their higher one; `a` is the lower of each.
  EXPECT_EQ(stepEvents(world),
            (std::vector<Event>{{lowest, trigger, P::begin}, {trigger, middle, P::begin}, {trigger, reused, P::begin}}));
}

TEST(CollisionWorld, APoseWithNaNTouchesNothingUntilItIsSoundAgain) {
  CollisionWorld world;
  const Id trigger = world.create(cube(Vec3(0)), kTriggerWithBody, next());
  const Id other = world.create(cube(Vec3(1, 0, 0)), kSolid, next());
  EXPECT_EQ(stepEvents(world).size(), 1u);
  world.setPose(other, cube(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0)));
  // The proxy is still enabled, so losing its pose counts as parting and raises an end. A sound
  // pose then starts a new begin.
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, other, P::end}}));
  EXPECT_FALSE(world.raycast({Vec3(5, 0, 0), Vec3(-1, 0, 0)}, 100.0f, kAllLayers)->proxy == other);
  world.setPose(other, cube(Vec3(1, 0, 0)));
  EXPECT_EQ(stepEvents(world), (std::vector<Event>{{trigger, other, P::begin}}));
}

// Leans the local y axis 0.6 towards x, so the columns are no longer perpendicular and the matrix
// is more than a rotation and a scale.
Mat4 skewed(const Vec3& position) {
  Mat4 m = test::placement(Vec3(0.0f), Vec3(1.0f), position);
  m[1] = Vec4(0.6f, 1.0f, 0.0f, 0.0f);
  return m;
}

// A placed proxy reports what one given the made box reports: the same pose bit for bit, the
// same contacts step by step (looser broad-phase bounds add none, also where boxes only just
// miss or touch), and the same ray hits.
TEST(CollisionWorld, APlacedProxyActsAsOneGivenItsMadeBox) {
  const Vec3 center(0.0f, 0.5f, 0.25f);
  const Vec3 half(0.5f, 0.5f, 1.0f);
  std::vector<Mat4> path;
  // Crosses the fixed cube from x = -3 to 3 in steps of 0.15, turning 7 degrees and stretching
  // along z as it goes. Every fifth placement is skewed instead.
  for (int i = 0; i <= 40; ++i) {
    const float x = -3.0f + 0.15f * static_cast<float>(i);
    path.push_back(i % 5 == 4 ? skewed({x, 0.0f, 0.0f})
                              : test::placement({0.0f, 7.0f * i, 0.0f}, {1.0f, 1.0f, 0.5f + 0.1f * i}, {x, 0.0f, 0.0f}));
  }
  // Faces just touching and just apart, where only the boxes themselves can tell.
  path.push_back(test::placement(Vec3(0.0f), Vec3(1.0f), {-1.0f, 0.0f, -0.25f}));
  // The placed box's face lies at x = -0.501 against the cube's at -0.5, a gap of 0.001.
  path.push_back(test::placement(Vec3(0.0f), Vec3(1.0f), {-1.0f - 1e-3f, 0.0f, -0.25f}));
  // The quarter turn brings the half size of 0.5 onto world z, so the box starts at z = 0.501,
  // again 0.001 clear of the cube.
  path.push_back(test::placement({0.0f, 90.0f, 0.0f}, Vec3(1.0f), {0.0f, 0.0f, 1.0f + 1e-3f}));

  CollisionWorld placedWorld;
  CollisionWorld madeWorld;
  placedWorld.create(cube(Vec3(0), 0.5f), kSolid, 1);
  madeWorld.create(cube(Vec3(0), 0.5f), kSolid, 1);
  // Both worlds create the same proxies in the same sequence with the same order keys. The events
  // hold ids, so comparing them across worlds depends on that.
  const Id placed = placedWorld.create(cube(Vec3(50, 0, 0)), kTriggerWithBody, 2);
  const Id made = madeWorld.create(cube(Vec3(50, 0, 0)), kTriggerWithBody, 2);
  int contacts = 0;
  for (const Mat4& m : path) {
    placedWorld.place(placed, m, center, half);
    const Obb box = makeObb(m, center, half);
    madeWorld.setPose(made, box);
    const auto placedEvents = stepEvents(placedWorld);
    ASSERT_EQ(placedEvents, stepEvents(madeWorld));
    contacts += static_cast<int>(placedEvents.size());
    // The ray comes first: the pose of a box the step did not pair is still unmade.
    const Ray down{Vec3(m[3]) + Vec3(0.1f, 10.0f, 0.3f), Vec3(0, -1, 0)};
    const auto placedHit = placedWorld.raycast(down, 100.0f, kAllLayers);
    const auto madeHit = madeWorld.raycast(down, 100.0f, kAllLayers);
    ASSERT_EQ(placedHit.has_value(), madeHit.has_value());
    if (placedHit) {
      EXPECT_EQ(placedHit->proxy == placed, madeHit->proxy == made);
      // Compared exactly, without a tolerance: both rays should meet the same box, bit for bit.
      EXPECT_EQ(placedHit->hit.distance, madeHit->hit.distance);
    }
    // Compares bytes, so even a zero of the other sign fails, which == on floats would let
    // through.
    EXPECT_EQ(std::memcmp(&placedWorld.pose(placed), &box, sizeof box), 0);
  }
  // Two empty event lists are equal too. This makes sure the path really produced contacts to
  // compare.
  EXPECT_GT(contacts, 10);
}

// The near faces lie at 2, 5 and 11, each the centre's z minus 1. The disabled box is nearer
// still, at 1.3, and must be passed over.
TEST(CollisionWorld, RaycastFindsTheNearestProxyOnTheMaskedLayers) {
  CollisionWorld world;
  const Id ignored = world.create(cube(Vec3(0, 0, 3)), {2, false, 0}, next());
  const Id trigger = world.create(cube(Vec3(0, 0, 6)), {0, true, 0}, next());
  const Id far = world.create(cube(Vec3(0, 0, 12)), {5, false, 0}, next());
  const Id disabled = world.create(cube(Vec3(0, 0, 1.5f), 0.2f), {0, false, 0}, next());
  world.setEnabled(disabled, false);
  const Ray ray{Vec3(0), Vec3(0, 0, 1)};
  const float inf = std::numeric_limits<float>::infinity();

  auto hit = world.raycast(ray, inf, kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, ignored);
  EXPECT_NEAR(hit->hit.distance, 2.0f, 1e-5f);

  hit = world.raycast(ray, inf, kAllLayers & ~layerBit(2));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, trigger);  // triggers are hit
  EXPECT_NEAR(hit->hit.distance, 5.0f, 1e-5f);
  EXPECT_NEAR(hit->hit.normal.z, -1.0f, 1e-5f);

  hit = world.raycast(ray, inf, layerBit(5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, far);
  // Falls 0.1 short of the far box's face at 11.
  EXPECT_FALSE(world.raycast(ray, 10.9f, layerBit(5)));
  // An empty mask matches no layer, so nothing is hit even at unlimited range.
  EXPECT_FALSE(world.raycast(ray, inf, 0));
}

}  // namespace
}  // namespace engine
