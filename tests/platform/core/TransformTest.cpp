// Hierarchy, world and local values, and conversions between the two spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "TestComponents.h"
#include "platform/math/Bits.h"

namespace engine::test {
namespace {

void expectNear(const Vec3& actual, const Vec3& expected, const char* what, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Parent at (10, 0, 0), turned 90 degrees right, scaled 2; child at local (0, 1, 3), turned 90
// degrees right again.
struct Rig {
  // The world must stay the first member: parent and child are references initialised from it, in
  // declaration order, and child also needs parent's transform.
  TestWorld world;
  SceneObject& parent = world.createObject("parent");
  SceneObject& child = world.createObject("child", &parent.transform());
  Rig() {
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalAngles({0, 90, 0});
    parent.transform().setLocalScale(Vec3(2.0f));
    child.transform().setLocalPosition({0, 1, 3});
    child.transform().setLocalAngles({0, 90, 0});
  }
};

TEST(Transform, WorldValuesComeFromTheParentChain) {
  Rig r;
  // The child's local (0, 1, 3) is scaled to (0, 2, 6), turned to (6, 2, 0) and moved by the
  // parent's (10, 0, 0) to (16, 2, 0). The two 90 degree turns add up to 180.
  const Transform& t = r.child.transform();
  // Local +z of the parent is world +x; local +x is world -z.
  expectNear(t.position(), {16, 2, 0}, "position");
  expectNear(t.worldAngles(), {0, 180, 0}, "rotation");
  expectNear(t.worldScale(), Vec3(2.0f), "scale");
  expectNear(t.forward(), {0, 0, -1}, "forward");
  expectNear(t.right(), {-1, 0, 0}, "right");
  expectNear(t.up(), {0, 1, 0}, "up");
}

// The matrix and the rotation are kept apart: whichever of them was read last, a change further
// up reaches both, however the reads and changes interleave.
TEST(Transform, EveryWorldValueFollowsAChangeWhicheverWasReadBefore) {
  Rig r;
  Transform& parent = r.parent.transform();
  const Transform& child = r.child.transform();
  expectNear(child.worldAngles(), {0, 180, 0}, "rotation read first");
  // With the turn gone the child's offset is only scaled, to (0, 2, 6), and lands at (10, 2, 6).
  // Only the rotation was read before this change, so the position is first asked for after it.
  parent.setLocalAngles({0, 0, 0});
  expectNear(child.position(), {10, 2, 6}, "position after the parent turned");
  expectNear(child.worldAngles(), {0, 90, 0}, "rotation after the parent turned");
  parent.setLocalScale(Vec3(1.0f));
  expectNear(child.position(), {10, 1, 3}, "position after the parent shrank");
  // Position is not asked for again until the parent has also moved, so it has two changes to
  // catch up with when transformPoint is called. By then (0, 1, 3) is only turned right, neither
  // scaled nor moved, which gives (3, 1, 0).
  parent.setLocalAngles({0, 90, 0});
  expectNear(child.worldScale(), Vec3(1.0f), "scale read alone");
  expectNear(child.forward(), {0, 0, -1}, "forward read alone");
  parent.setLocalPosition({0, 0, 0});
  expectNear(child.worldAngles(), {0, 180, 0}, "rotation after the parent moved");
  expectNear(child.transformPoint({0, 0, 0}), {3, 1, 0}, "position after the parent moved");
}

// A rig whose parent sways by an angle-axis rotation, set one way or the other.
struct SwayRig : Rig {
  void sway(float degrees, bool deferred) {
    if (deferred) parent.transform().setLocalAngleAxis(degrees, kForward);
    else parent.transform().setLocalRotation(angleAxis(degrees, kForward));
  }
};

// What each reader sees of a sway, for a rig swayed through `angles` with reads in between.
std::vector<Mat4> readSway(bool deferred, const std::vector<float>& angles) {
  SwayRig r;
  std::vector<Mat4> seen;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    r.sway(angles[i], deferred);
    const Transform& p = r.parent.transform();
    const Transform& c = r.child.transform();
    // Each time another reader comes first, so every path that makes the rotation is taken.
    switch (i % 5) {
      case 0: seen.push_back(c.worldMatrix()); break;
      case 1: seen.push_back(Mat4(glm::mat4_cast(c.rotation()))); break;
      case 2: seen.push_back(Mat4(Vec4(p.localAngles(), 0.0f), Vec4(0.0f), Vec4(0.0f), Vec4(0.0f))); break;
      case 3: seen.push_back(Mat4(glm::mat4_cast(p.localRotation()))); break;
      default: break;  // not read before the next sway
    }
    seen.push_back(p.worldMatrix());
    seen.push_back(c.worldMatrix());
    seen.push_back(c.worldToLocalMatrix());
  }
  return seen;
}

TEST(Transform, AnAngleAxisSwayReadsAsTheRotationSetAtOnce) {
  // Repeating 12.0 tests setting an angle that is already there, and 270.0 one past a half turn.
  // The eleven angles reach each case of the switch at least twice, since i % 5 runs from 0 to 4
  // twice and then gives 0 again.
  const std::vector<float> angles = {0.0f, 3.5f, -7.25f, 12.0f, 12.0f, -0.5f, 90.0f, 33.3f, -45.0f, 1e-3f, 270.0f};
  const auto atOnce = readSway(false, angles);
  const auto deferred = readSway(true, angles);
  ASSERT_EQ(atOnce.size(), deferred.size());
  // There is no tolerance: even a zero of the other sign counts as a difference, so the deferred
  // way must give the identical result and not just a close one.
  for (std::size_t i = 0; i < atOnce.size(); ++i) EXPECT_TRUE(sameBits(atOnce[i], deferred[i])) << "read " << i;
}

// What a rider and the object it carries read after a run of world poses, set one at a time
// or together. The rider hangs under `parent` unless `place` takes it away, and `place` places
// the parent.
std::vector<Mat4> readRider(bool together, void (*place)(Transform& grand, Transform& parent, Transform& rider),
                            const std::vector<std::pair<Vec3, Quat>>& poses) {
  // A new world for each run keeps the two ways of setting a pose from sharing state. The chain is
  // grand, parent, rider, carried; the carried object has an offset and a turn of its own, so its
  // matrix shows an error in either part of the rider's pose.
  TestWorld world;
  SceneObject& grand = world.createObject("grand");
  SceneObject& parent = world.createObject("parent", &grand.transform());
  SceneObject& rider = world.createObject("rider", &parent.transform());
  SceneObject& carried = world.createObject("carried", &rider.transform());
  carried.transform().setLocalPosition({0.5f, 1.0f, -2.0f});
  carried.transform().setLocalAngles({0, 30, 0});
  Transform& t = rider.transform();
  place(grand.transform(), parent.transform(), t);
  t.setLocalAngleAxis(17.0f, kForward);  // a rotation still to be made, replaced by the first pose
  std::vector<Mat4> seen;
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const auto& [position, rotation] = poses[i];
    if (together) {
      t.setWorldPose(position, rotation);
    } else {
      t.setPosition(position);
      t.setRotation(rotation);
    }
    // Read in turn through the carried object first, the rider first, or not at all.
    if (i % 3 == 0) seen.push_back(carried.transform().worldMatrix());
    if (i % 3 == 1) seen.push_back(Mat4(glm::mat4_cast(t.rotation())));
    // Local position, local rotation and world position go in as one matrix, one value to a
    // column, so the caller can compare them along with the real matrices. These reads happen for
    // every pose, after the changing first reader.
    seen.push_back(Mat4(Vec4(t.localPosition(), 0.0f),
                        Vec4(t.localRotation().x, t.localRotation().y, t.localRotation().z, t.localRotation().w),
                        Vec4(t.position(), 0.0f), Vec4(0.0f)));
    seen.push_back(t.worldMatrix());
    seen.push_back(carried.transform().worldMatrix());
    seen.push_back(carried.transform().worldToLocalMatrix());
  }
  return seen;
}

TEST(Transform, AWorldPoseSetTogetherHasTheBitsOfPositionThenRotation) {
  const struct {
    const char* name;
    void (*place)(Transform&, Transform&, Transform&);
  } parents[] = {
      {"at the root", [](Transform&, Transform&, Transform& r) { r.setParent(nullptr, false); }},
      {"identity parent", [](Transform&, Transform&, Transform&) {}},
      {"moved parent",
       [](Transform&, Transform& p, Transform&) {
         p.setLocalPosition({0, -1000, 0});
       }},
      {"turned parent",
       [](Transform&, Transform& p, Transform&) {
         p.setLocalPosition({3, 4, 5});
         p.setLocalAngles({10, 80, -5});
       }},
      {"scaled unevenly, mirrored",
       [](Transform&, Transform& p, Transform&) {
         p.setLocalAngles({0, 45, 0});
         // One negative factor turns the parent's space into its mirror image, which no rotation
         // can express.
         p.setLocalScale({2, -0.5f, 3});
       }},
      {"skewed by a turned grandparent",
       [](Transform& g, Transform& p, Transform&) {
         // Uneven scale above a turned parent gives a skewed matrix, one that cannot be split back
         // into a position, a rotation and a scale.
         g.setLocalScale({1, 4, 0.25f});
         p.setLocalAngles({30, 60, 90});
         p.setLocalPosition({-7, 0.1f, 2});
       }},
      {"squashed flat",
       [](Transform&, Transform& p, Transform&) {
         // A zero factor leaves the parent's matrix without an inverse, so a wanted world height
         // cannot be reached by any local position. Only the agreement of the two ways is tested,
         // not the pose itself.
         p.setLocalScale({1, 0, 1});
       }},
  };
  const Vec3 along{12.5f, -0.0f, 300.25f};
  const std::vector<std::pair<Vec3, Quat>> poses = {
      {{0, 0, 0}, identityRotation()},
      {along, fromEuler(0, 91, 0)},
      {along, fromEuler(0, 91.5f, 0)},  // the same position again
      {{-0.0f, 1e-20f, -5e6f}, Quat(0.5f, -0.5f, 0.5f, -0.5f)},
      {{1, 2, 3}, Quat(2.0f, 0.0f, -0.0f, 0.0f)},     // not unit
      {{1, 2, 3}, Quat(0.0f, 0.0f, 0.0f, 0.0f)},      // no rotation at all
      {{4, 5, 6}, Quat(1e-30f, 1e-30f, 0.0f, 0.0f)},  // tiny
      {{4, 5, 6}, fromEuler(-30, 200, 10)},
  };
  for (const auto& p : parents) {
    const auto apart = readRider(false, p.place, poses);
    const auto together = readRider(true, p.place, poses);
    ASSERT_EQ(apart.size(), together.size()) << p.name;
    for (std::size_t i = 0; i < apart.size(); ++i) EXPECT_TRUE(sameBits(apart[i], together[i])) << p.name << ", read " << i;
  }
}

// Rotations worth trying in a product: random ones of every size, and ones with signed zeros,
// infinities, a NaN and numbers too small for a normal float.
std::vector<Quat> awkwardRotations() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.7071068f, 3e-39f, -1e-45f, 1e30f, inf, -inf, nan};
  std::vector<Quat> out;
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> power(-20, 20);
  // Four kinds take turns by i % 4: 0 draws each lane from the table, 1 gives lanes between -1 and
  // 1, and 2 and 3 scale such lanes by two to a power from -20 to 20. Kind 2 then has one lane
  // replaced by a signed zero: i = 10 puts -0.0f into lane 1.
  for (int i = 0; i < 400; ++i) {
    Quat q;
    float* lanes[] = {&q.x, &q.y, &q.z, &q.w};
    for (float* v : lanes) *v = i % 4 == 0 ? values[pick(random)] : std::ldexp(unit(random), i % 4 == 1 ? 0 : power(random));
    if (i % 4 == 2) *lanes[i % 3] = (i & 8) ? -0.0f : 0.0f;
    out.push_back(q);
  }
  return out;
}

// The same bits in every lane, or a NaN in both: the sign of a NaN is not kept by the compiler's
// own rewriting of the plain product either (it turns a - (-b) into a + b).
bool sameRotation(const Quat& a, const Quat& b) {
  const float av[] = {a.x, a.y, a.z, a.w}, bv[] = {b.x, b.y, b.z, b.w};
  for (int i = 0; i < 4; ++i)
    if (!(std::isnan(av[i]) && std::isnan(bv[i])) && !sameBits(av[i], bv[i])) return false;
  return true;
}

// The world rotation a child reads, and the local rotation a world rotation sets, have the bits
// of glm's quaternion product taken plainly.
TEST(Transform, RotationsThroughAParentHaveTheBitsOfThePlainProduct) {
  const std::vector<Quat> rotations = awkwardRotations();
  TestWorld world;
  SceneObject& parent = world.createObject("parent");
  SceneObject& child = world.createObject("child", &parent.transform());
  Transform& p = parent.transform();
  Transform& c = child.transform();
  int checked = 0;
  for (std::size_t i = 0; i < rotations.size(); ++i) {
    const Quat& a = rotations[i];
    // Pairs each rotation with a different one. Because 7 and 400 share no factor, each also
    // serves exactly once as b: i = 0 takes 3 and i = 1 takes 10. Rotations from the table of
    // special values meet scaled random ones, since an i % 4 of 0 leads to 3 and 3 leads to 0.
    const Quat& b = rotations[(i * 7 + 3) % rotations.size()];
    p.setLocalRotation(a);
    const Quat parentWorld = p.rotation();
    c.setLocalRotation(b);
    EXPECT_TRUE(sameRotation(c.rotation(), parentWorld * c.localRotation())) << "child of parent " << i;
    c.setRotation(b);
    // The conjugate undoes the parent's turn only for a unit rotation. For the others the formula
    // itself, normalised at the end, is the expected result, bit for bit or NaN for NaN.
    EXPECT_TRUE(sameRotation(c.localRotation(), glm::normalize(glm::conjugate(parentWorld) * b))) << "set " << i;
    c.setWorldPose({1, 2, 3}, b);
    EXPECT_TRUE(sameRotation(c.localRotation(), glm::normalize(glm::conjugate(parentWorld) * b))) << "set with a position " << i;
    ++checked;
  }
  EXPECT_EQ(checked, 400);
}

TEST(Transform, ARotationSetAfterASwayReplacesIt) {
  const struct {
    const char* how;
    void (*set)(Transform&);
  } cases[] = {
      {"local rotation", [](Transform& t) { t.setLocalRotation(fromEuler(0, 30, 0)); }},
      {"local angles",
       [](Transform& t) {
         t.setLocalAngles({0, 30, 0});
       }},
      {"world angles",
       [](Transform& t) {
         t.setWorldAngles({0, 30, 0});
       }},
      {"world rotation", [](Transform& t) { t.setRotation(fromEuler(0, 30, 0)); }},
  };
  for (const auto& c : cases) {
    SwayRig r;
    // Nothing reads the parent between the sway and the setter, so a leftover 20 degree roll would
    // show in the angles. The parent is at the root, where local and world setters mean the same,
    // and the child adds its own 90 to the 30 for 120.
    r.sway(20.0f, true);
    c.set(r.parent.transform());
    expectNear(r.parent.transform().worldAngles(), {0, 30, 0}, c.how);
    expectNear(r.child.transform().worldAngles(), {0, 120, 0}, c.how);
  }
}

TEST(Transform, PointAndDirectionConversions) {
  Rig r;
  const Transform& p = r.parent.transform();
  struct Case {
    const char* name;
    Vec3 local, worldPoint, worldDirection;
  };
  // Points are scaled, turned and moved, directions only turned. The mixed row as a point goes
  // from (1, -2, 3) to (2, -4, 6), then (6, -4, -2), then (16, -4, -2); as a direction it becomes
  // (3, -2, -1), its length kept.
  const Case cases[] = {
      {"origin", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},     {"right", {1, 0, 0}, {10, 0, -2}, {0, 0, -1}},
      {"forward", {0, 0, 1}, {12, 0, 0}, {1, 0, 0}},    {"up", {0, 1, 0}, {10, 2, 0}, {0, 1, 0}},
      {"mixed", {1, -2, 3}, {16, -4, -2}, {3, -2, -1}},
  };
  for (const auto& c : cases) {
    expectNear(p.transformPoint(c.local), c.worldPoint, c.name);
    expectNear(p.inverseTransformPoint(c.worldPoint), c.local, c.name);
    expectNear(p.transformDirection(c.local), c.worldDirection, c.name);
    expectNear(p.inverseTransformDirection(c.worldDirection), c.local, c.name);
  }
  const Mat4 round = p.worldMatrix() * p.worldToLocalMatrix();
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(round[i][k], i == k ? 1.0f : 0.0f, 1e-5f);
}

TEST(Transform, SettingWorldValuesUnderAParent) {
  Rig r;
  Transform& t = r.child.transform();
  t.setPosition({4, 5, 6});
  expectNear(t.position(), {4, 5, 6}, "position");
  t.setRotation(fromEuler(10, 20, 30));
  expectNear(t.worldAngles(), {10, 20, 30}, "rotation", 1e-3f);
  t.setWorldAngles({0, 270, 0});
  // The parent already turns 90 degrees, so a world angle of 270 needs a local one of 180.
  expectNear(t.localAngles(), {0, 180, 0}, "local rotation", 1e-3f);
}

TEST(Transform, ReparentingKeepsOrKeepsNotTheWorldPose) {
  for (const bool keep : {true, false}) {
    Rig r;
    auto& other = r.world.createObject("other");
    Transform& t = r.child.transform();
    const Vec3 worldBefore = t.position();
    const Vec3 localBefore = t.localPosition();
    // Keeping the world pose means new local values under the identity parent. Not keeping it
    // leaves the local (0, 1, 3) alone, and the child jumps from (16, 2, 0) to (0, 1, 3).
    t.setParent(&other.transform(), keep);
    EXPECT_EQ(t.parent(), &other.transform());
    if (keep) {
      expectNear(t.position(), worldBefore, "world position kept");
      expectNear(t.worldAngles(), {0, 180, 0}, "world rotation kept", 1e-3f);
      expectNear(t.worldScale(), Vec3(2.0f), "world scale kept");
    } else {
      expectNear(t.localPosition(), localBefore, "local position kept");
      expectNear(t.position(), localBefore, "under an identity parent");
    }
    t.setParent(nullptr);
    EXPECT_EQ(r.world.roots().back(), &r.child) << "back at the root";
  }
}

TEST(Transform, ParentingUnderItsOwnDescendantIsRefused) {
  Rig r;
  LogCapture log;
  // Accepting this would close a loop, and a walk up the parent chain would never end. The call
  // logs and leaves both links as they were; LogCapture has to exist before it to catch the
  // message.
  r.parent.transform().setParent(&r.child.transform());
  EXPECT_EQ(r.parent.transform().parent(), nullptr);
  EXPECT_EQ(r.child.transform().parent(), &r.parent.transform());
  EXPECT_TRUE(log.contains("cannot parent 'parent' under its own descendant 'parent/child'"));
}

TEST(Transform, SiblingIndexOrdersChildren) {
  TestWorld world;
  auto& root = world.createObject("root");
  std::vector<SceneObject*> kids;
  for (const char* n : {"a", "b", "c"}) kids.push_back(&world.createObject(n, &root.transform()));
  EXPECT_EQ(kids[2]->transform().siblingIndex(), 2);
  kids[2]->transform().setSiblingIndex(0);
  std::string order;
  for (std::size_t i = 0; i < root.transform().childCount(); ++i) order += root.transform().child(i).sceneObject().name();
  EXPECT_EQ(order, "cab");
  // An index past the end is clamped to the last place: with three children, 99 becomes 2.
  kids[0]->transform().setSiblingIndex(99);
  EXPECT_EQ(kids[0]->transform().siblingIndex(), 2);
  EXPECT_TRUE(kids[1]->transform().isChildOf(root.transform()));
  EXPECT_EQ(&kids[1]->transform().root(), &root.transform());
  EXPECT_EQ(kids[1]->path(), "root/b");
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  TestWorld world;
  Transform& t = world.createObject("camera").transform();
  t.setPosition({0, 5, -10});
  t.lookAt({0, 5, 0});
  expectNear(t.forward(), {0, 0, 1}, "straight ahead");
  t.lookAt({10, 5, -10});
  expectNear(t.forward(), {1, 0, 0}, "to the right");
  expectNear(t.up(), {0, 1, 0}, "stays upright");
  t.lookAt({0, 5, -10});  // its own position: no direction, no change
  expectNear(t.forward(), {1, 0, 0}, "unchanged");
}

// Component look-ups on one object, up the parent chain and over the subtree.
class TestMarker : public Component {
  ENGINE_COMPONENT(TestMarker, 0)
};

TEST(Hierarchy, ComponentLookUps) {
  TestWorld world;
  auto& root = world.createObject("root");
  auto& a = world.createObject("a", &root.transform());
  auto& a1 = world.createObject("a1", &a.transform());
  auto& b = world.createObject("b", &root.transform());
  // An inactive object hides its whole subtree from searches that leave out inactive ones, so a1
  // is skipped with it although it was never switched off itself.
  a.setActive(false);
  auto& onRoot = root.addComponent<TestMarker>();
  auto& onA1 = a1.addComponent<TestMarker>();
  auto& onB = b.addComponent<TestMarker>();
  auto& onB2 = b.addComponent<TestMarker>();

  EXPECT_EQ(b.getComponent<TestMarker>(), &onB);
  EXPECT_EQ(b.getComponents<TestMarker>(), (std::vector<TestMarker*>{&onB, &onB2}));
  // The search upward starts at the object itself, so a1 finds its own marker; a has none and
  // finds the one on root.
  EXPECT_EQ(a1.getComponentInParent<TestMarker>(), &onA1);
  EXPECT_EQ(a.getComponentInParent<TestMarker>(), &onRoot) << "inactive ancestors count";
  EXPECT_EQ(a.getComponent<TestMarker>(), nullptr);
  // The order is depth first, with siblings in sequence: root, then a1 below a, then b with its
  // two markers as they were added.
  EXPECT_EQ(root.getComponentsInChildren<TestMarker>(true), (std::vector<TestMarker*>{&onRoot, &onA1, &onB, &onB2}));
  EXPECT_EQ(root.getComponentsInChildren<TestMarker>(false), (std::vector<TestMarker*>{&onRoot, &onB, &onB2}));
  EXPECT_EQ(a.getComponentInChildren<TestMarker>(true), &onA1);
  EXPECT_EQ(a.getComponentInChildren<TestMarker>(false), nullptr);
  EXPECT_EQ(onA1.getComponent<TestMarker>(), &onA1);

  world.destroy(onB);
  // A frame runs between destroy and the look-up; the test makes no claim about what is found
  // before it.
  world.frame(0.02f);
  EXPECT_EQ(b.getComponents<TestMarker>(), (std::vector<TestMarker*>{&onB2}));
}

}  // namespace
}  // namespace engine::test
