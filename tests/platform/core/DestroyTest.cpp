// Deferred destruction at the end of the frame and destruction after scaled seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.h"

namespace engine::test {
namespace {

using Steps = std::vector<std::string>;

// Order -110 runs before the recorders at 0 and 100, so the request is made before the victim's
// own onFrame. If destruction were immediate, the victim's later steps would be missing.
class TestDestroyer : public TestRecorder {
  ENGINE_COMPONENT(TestDestroyer, -110)
 public:
  Ref<SceneObject> target;
  float delay = -1.0f;  // below 0: at the end of this frame
  bool fired = false;
  void onFrame() override {
    TestRecorder::onFrame();
    // One request per destroyer. Asking again each frame would add further delayed requests, and
    // the tests could no longer tell which one took effect. An empty or already destroyed target
    // is passed over.
    if (fired || !target) return;
    fired = true;
    if (delay < 0.0f) world().destroy(*target);
    else world().destroy(*target, delay);
  }
};

TEST(Destroy, IsDeferredToTheEndOfTheFrame) {
  TestWorld world;
  auto& destroyer = world.createObject("destroyer").addComponent<TestDestroyer>();
  auto& victim = world.createObject("victim");
  auto& child = world.createObject("child", &victim.transform());
  addRecorder(victim, 0);
  addRecorder(child, 0);
  destroyer.target = &victim;
  Ref<SceneObject> victimRef(victim), childRef(child);
  steps().clear();
  world.frame(0.02f);
  // The victim still gets this frame's steps; deactivation and destruction come at the end,
  // parents before children.
  EXPECT_EQ(steps(), (Steps{"destroyer.onStart", "victim.onStart", "child.onStart", "destroyer.onFrame", "victim.onFrame",
                            "child.onFrame", "destroyer.onLateFrame", "victim.onLateFrame", "child.onLateFrame",
                            "victim.onDeactivate", "child.onDeactivate", "victim.onDestroy", "child.onDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Destroy, DestroyingTwiceIsHarmless) {
  TestWorld world;
  auto& o = world.createObject("o");
  addRecorder(o, 0);
  world.destroy(o);
  world.destroy(o);
  // A delayed request for an object that is already due to go at the end of this frame.
  world.destroy(o, 0.5f);
  world.frame(0.02f);
  EXPECT_EQ(stepsNamed("onDestroy").size(), 1u);
  // 40 frames of 0.02 s make 0.8 s, past the 0.5 s delay, so the delayed request falls due after
  // its object has gone and must do nothing.
  for (int i = 0; i < 40; ++i) world.frame(0.02f);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
  TestWorld world;
  auto& o = world.createObject("o");
  auto& doomed = addRecorder(o, 0);
  auto& kept = o.addComponent<TestOrder100>();
  Ref<Component> doomedRef(doomed);
  world.destroy(doomed);
  world.frame(0.02f);
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(o.getComponent<TestOrderZero>(), nullptr);
  EXPECT_EQ(o.getComponent<TestOrder100>(), &kept);
  // Both components sit on "o" and would record the same text, so the single entry shows that one
  // of them was destroyed.
  EXPECT_EQ(stepsNamed("onDestroy"), (Steps{"o.onDestroy"}));
}

TEST(Destroy, ImmediateDestructionRunsTheStepsAtOnce) {
  TestWorld world;
  auto& o = world.createObject("o");
  addRecorder(o, 0);
  steps().clear();
  Ref<SceneObject> ref(o);
  world.destroyImmediate(o);
  // No frame has run: both steps come from inside the call. The reference o must not be used after
  // it, so the check below goes through the Ref.
  EXPECT_EQ(steps(), (Steps{"o.onDeactivate", "o.onDestroy"}));
  EXPECT_FALSE(ref);
}

TEST(Destroy, ObjectsMadeAfterATreeIsFreedStartBare) {
  TestWorld world;
  // Freed objects leave their storage to the next ones made: none of it may show through.
  for (int round = 0; round < 3; ++round) {
    // Later rounds build on storage that earlier rounds gave back, with components and children in
    // it.
    auto& parent = world.createObject("parent");
    for (int i = 0; i < 4; ++i) {
      auto& child = world.createObject("child", &parent.transform());
      addRecorder(child, 0);
      addRecorder(child, 100);
    }
    addRecorder(parent, 0);
    ASSERT_EQ(parent.transform().childCount(), 4u);
    ASSERT_EQ(parent.components().size(), 1u);
    // Immediate, so the storage is free before "fresh" is made; a deferred destroy would keep the
    // old tree alive until a frame ran.
    world.destroyImmediate(parent);
    auto& fresh = world.createObject("fresh");
    auto& freshChild = world.createObject("freshChild", &fresh.transform());
    EXPECT_TRUE(fresh.components().empty()) << round;
    EXPECT_TRUE(freshChild.components().empty()) << round;
    ASSERT_EQ(fresh.transform().childCount(), 1u) << round;
    EXPECT_EQ(&fresh.transform().child(0), &freshChild.transform());
    EXPECT_EQ(freshChild.transform().childCount(), 0u);
    world.destroyImmediate(fresh);
  }
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Destroy, InactiveObjectsNeverCreatedGetNoSteps) {
  TestWorld world;
  auto& o = world.createObject("o");
  // Switched off before the recorder is added, so onCreate does not run. A component that was not
  // created gets no onDeactivate or onDestroy either.
  o.setActive(false);
  addRecorder(o, 0);
  world.destroy(o);
  world.frame(0.02f);
  EXPECT_TRUE(steps().empty());
  EXPECT_EQ(world.objectCount(), 0u);
}

// Destruction after a delay counts scaled seconds from the moment it is asked for.
struct DelayCase {
  const char* name;
  float timeScale;
  float delay;
  int framesAlive;  // frames after the one that asked, at 0.125 s per frame
};

class DelayedDestroy : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedDestroy, HappensOnceTheScaledDelayHasPassed) {
  const DelayCase& c = GetParam();
  TestWorld world;
  // Set before the first frame, so the whole delay is counted at this scale.
  world.time().timeScale = c.timeScale;
  auto& destroyer = world.createObject("destroyer").addComponent<TestDestroyer>();
  auto& victim = world.createObject("victim");
  Ref<SceneObject> ref(victim);
  destroyer.target = &victim;
  destroyer.delay = c.delay;
  world.frame(0.125f);  // asks in this frame
  ASSERT_TRUE(destroyer.fired);
  int frames = 0;
  // The limit of 100 frames turns a victim that is not destroyed into a failed count instead of an
  // endless loop.
  while (ref && frames < 100) {
    world.frame(0.125f);
    ++frames;
  }
  EXPECT_EQ(frames, c.framesAlive);
}

// Scaled time per frame is 0.125 s times the scale. At scale 0.5 that is 0.0625 s, and 0.5 /
// 0.0625 = 8 frames; at scale 2 it is 0.25 s, so 2 frames. A delay of 0.3 s is not reached after 2
// frames (0.25 s) but is after 3 (0.375 s).
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroy,
                         ::testing::Values(DelayCase{"HalfSecond", 1.0f, 0.5f, 4},
                                           DelayCase{"HalfSecondAtHalfSpeed", 0.5f, 0.5f, 8},
                                           DelayCase{"QuarterSecondAtDoubleSpeed", 2.0f, 0.5f, 2},
                                           DelayCase{"NotAMultipleOfTheStep", 1.0f, 0.3f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Several delays waiting at once, asked for in any order: each object goes in the first frame
// whose time reaches its own due time, whatever else waits or went early.
TEST(DelayedDestroy, EachOfSeveralWaitingGoesAtItsOwnTime) {
  struct Request {
    int object;
    int beforeFrame;  // asked for between frames beforeFrame - 1 and beforeFrame (time (beforeFrame - 1) / 8)
    float delay;      // 0: destroyed at once
  };
  const struct {
    const char* name;
    std::vector<Request> requests;
    std::vector<int> goneAfterFrame;  // per object; 0 for never within the run
  } cases[] = {
      {"a shorter delay asked after a longer one", {{0, 1, 1.0f}, {1, 3, 0.25f}}, {8, 4}},
      {"the first due went early by hand", {{0, 1, 0.5f}, {1, 1, 0.75f}, {0, 2, 0.0f}}, {2, 6}},
      {"two due together", {{0, 1, 0.5f}, {1, 2, 0.375f}}, {4, 4}},
      {"asked again, sooner", {{0, 1, 1.0f}, {0, 2, 0.25f}}, {3}},
      {"asked again, later", {{0, 1, 0.25f}, {0, 1, 1.0f}}, {2}},
      {"one asked after the others went", {{0, 1, 0.25f}, {1, 5, 0.5f}}, {2, 8}},
      {"beyond the run", {{0, 1, 100.0f}, {1, 1, 0.125f}}, {0, 1}},
  };
  constexpr int kFrames = 12;
  for (const auto& c : cases) {
    TestWorld world;
    std::vector<Ref<SceneObject>> objects;
    for (std::size_t i = 0; i < c.goneAfterFrame.size(); ++i) objects.emplace_back(&world.createObject("o" + std::to_string(i)));
    std::vector<int> gone(objects.size(), 0);
    for (int frame = 1; frame <= kFrames; ++frame) {
      for (const Request& r : c.requests)
        if (r.beforeFrame == frame)
          if (SceneObject* o = objects[static_cast<std::size_t>(r.object)].get()) world.destroy(*o, r.delay);
      world.frame(0.125f);
      for (std::size_t i = 0; i < objects.size(); ++i)
        if (!objects[i] && gone[i] == 0) gone[i] = frame;
    }
    EXPECT_EQ(gone, c.goneAfterFrame) << c.name;
  }
}

// A plain TEST can share this name because the parameterised tests run under
// "Delays/DelayedDestroy".
TEST(DelayedDestroy, StandsStillAtTimeScaleZero) {
  TestWorld world;
  auto& victim = world.createObject("victim");
  Ref<SceneObject> ref(victim);
  world.destroy(victim, 0.25f);
  world.time().timeScale = 0.0f;
  // 12.5 s of unscaled time adds nothing to the delay. Once the scale is 1 again, the first frame
  // brings 0.125 s of the 0.25 s and the second completes it.
  for (int i = 0; i < 100; ++i) world.frame(0.125f);
  EXPECT_TRUE(ref);
  world.time().timeScale = 1.0f;
  world.frame(0.125f);
  EXPECT_TRUE(ref);
  world.frame(0.125f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// On unloading, destroys a later root at once and makes a new root.
class UnloadMeddler : public Component {
  ENGINE_COMPONENT(UnloadMeddler, 0)
 public:
  Ref<SceneObject> victim;
  void onDestroy() override {
    if (SceneObject* v = victim.get()) world().destroyImmediate(*v);
    world().createObject("madeWhileUnloading");
  }
};

std::vector<std::string> rootNames(const World& world) {
  std::vector<std::string> names;
  for (const SceneObject* root : world.roots()) names.push_back(root ? root->name() : "(empty slot)");
  return names;
}

// A scene load takes every root that does not stay, in order, whatever the leaving ones do on
// the way out (here the first one takes a later one at once and makes a new root): the roots
// left are the staying ones and what was made since, in order.
TEST(Destroy, ASceneLoadLeavesTheStayingRootsInOrder) {
  TestWorld world;
  world.setSceneLoader([](World& w, const std::string&) { w.createObject("loaded"); });
  auto& meddler = world.createObject("meddler").addComponent<UnloadMeddler>();
  std::vector<Ref<SceneObject>> leaving{Ref<SceneObject>(&meddler.sceneObject())};
  for (int i = 0; i < 6; ++i) {
    SceneObject& o = world.createObject("root" + std::to_string(i));
    world.createObject("child", &o.transform());
    if (i == 1 || i == 4) o.keepAcrossLoads();
    else leaving.emplace_back(&o);
  }
  meddler.victim = leaving[3].get();  // root3
  world.loadSceneNow("Next");
  EXPECT_EQ(rootNames(world), (std::vector<std::string>{"root1", "root4", "madeWhileUnloading", "loaded"}));
  for (const auto& r : leaving) EXPECT_FALSE(r) << "a leaving root is still alive";
  EXPECT_EQ(world.objectCount(), 6u);
}

}  // namespace
}  // namespace engine::test
