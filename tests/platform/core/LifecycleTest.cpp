// Lifecycle steps and their order across execution orders, inactive objects, enabling, and
// exceptions thrown by steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "TestComponents.h"
#include "platform/core/Event.h"

namespace engine::test {
namespace {

using Steps = std::vector<std::string>;

// Ascending, so walking this list gives the order in which steps are expected.
const std::vector<int> kOrders{-110, -90, -80, 0, 100};

std::string label(int order) { return "o" + std::to_string(order); }

// Gives one step for each label in the order passed: "onStart" with o-110 and o-90 becomes
// o-110.onStart, o-90.onStart.
Steps expectedFor(const std::string& step, const std::vector<std::string>& labels) {
  Steps out;
  for (const auto& l : labels) out.push_back(l + "." + step);
  return out;
}

// Creation orders of the five components; the steps must follow execution order whatever it is.
struct OrderCase {
  const char* name;
  // Must hold each value of kOrders once, since the expected steps are built from kOrders and not
  // from this list.
  std::vector<int> creationOrder;
};

class StepOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StepOrder, EveryKindOfStepRunsInExecutionOrder) {
  TestWorld world;
  {
    // Like a scene load: every object exists before any step runs.
    World::DeferredCreation deferred(world);
    for (int order : GetParam().creationOrder) addRecorder(world.createObject(label(order)), order);
    // Nothing may run while the deferral lives; the steps compared below come when the block ends.
    EXPECT_TRUE(steps().empty());
  }
  std::vector<std::string> labels;
  for (int order : kOrders) labels.push_back(label(order));

  // Creation and activation run together per component, in execution order.
  Steps creation;
  for (const auto& l : labels) {
    creation.push_back(l + ".onCreate");
    creation.push_back(l + ".onActivate");
  }
  EXPECT_EQ(steps(), creation);

  steps().clear();
  world.frame(1.0f / 60.0f);
  // The frame is expected as three full passes: every onStart, then every onFrame, then every
  // onLateFrame. A component never runs two kinds of step back to back while others wait.
  Steps frame1 = expectedFor("onStart", labels);
  for (const auto& s : expectedFor("onFrame", labels)) frame1.push_back(s);
  for (const auto& s : expectedFor("onLateFrame", labels)) frame1.push_back(s);
  EXPECT_EQ(steps(), frame1);

  steps().clear();
  world.frame(1.0f / 60.0f);
  Steps frame2 = expectedFor("onFrame", labels);
  for (const auto& s : expectedFor("onLateFrame", labels)) frame2.push_back(s);
  EXPECT_EQ(steps(), frame2) << "onStart runs once";
}

// The case name becomes part of the test name, so it has to be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(CreationOrders, StepOrder,
                         ::testing::Values(OrderCase{"Ascending", {-110, -90, -80, 0, 100}},
                                           OrderCase{"Descending", {100, 0, -80, -90, -110}},
                                           OrderCase{"Shuffled", {0, -80, 100, -110, -90}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepOrder, TiesRunInCreationOrder) {
  TestWorld world;
  {
    World::DeferredCreation deferred(world);
    // The three share order 0 and are made as c, a, b, so sorting by name would fail here. The
    // object named first is made last yet leads, because -80 comes before 0.
    for (const char* n : {"c", "a", "b"}) world.createObject(n).addComponent<TestOrderZero>();
    world.createObject("first").addComponent<TestOrderMinus80>();
  }
  EXPECT_EQ(stepsNamed("onCreate"), (Steps{"first.onCreate", "c.onCreate", "a.onCreate", "b.onCreate"}));
  world.frame(0.02f);
  EXPECT_EQ(stepsNamed("onStart"), (Steps{"first.onStart", "c.onStart", "a.onStart", "b.onStart"}));
  EXPECT_EQ(stepsNamed("onFrame"), (Steps{"first.onFrame", "c.onFrame", "a.onFrame", "b.onFrame"}));
}

// Records the frame loop's phases around the components' steps.
struct PhaseSystem : System {
  // Writes to the same list as the components' recorders, so one comparison covers the order of
  // both.
  void beginFrame(World&) override { steps().push_back("system.beginFrame"); }
  void fixedStep(World&, float) override { steps().push_back("system.fixedStep"); }
  void endFrame(World&) override { steps().push_back("system.endFrame"); }
};

class TestPhases : public TestRecorder {
  ENGINE_COMPONENT(TestPhases, 0)
 public:
  bool destroyInFrame = false;
  void onStart() override {
    TestRecorder::onStart();
    startSequence(tick());
  }
  void onFrame() override {
    TestRecorder::onFrame();
    // Destruction waits for the end of the frame, so the sequence and onLateFrame still run after
    // this call.
    if (destroyInFrame) world().destroy(sceneObject());
  }

 private:
  // Waits before it notes anything. Started from onStart in the first frame, it therefore writes
  // its first "sequence" in the second, between onFrame and onLateFrame. The loop has no end of
  // its own and runs until its component goes.
  Sequence tick() {
    for (;;) {
      co_await nextFrame();
      note("sequence");
    }
  }
};

TEST(FrameLoop, PhasesRunInTheDocumentedOrder) {
  TestWorld world;
  // Equal to the frame length used below, which gives one fixed step per frame.
  world.time().fixedDeltaTime = 0.02f;
  world.addSystem(std::make_unique<PhaseSystem>());
  auto& c = world.createObject("c").addComponent<TestPhases>();
  steps().clear();
  world.frame(0.02f);
  EXPECT_EQ(steps(),
            (Steps{"system.beginFrame", "c.onStart", "system.fixedStep", "c.onFrame", "c.onLateFrame", "system.endFrame"}));
  steps().clear();
  c.destroyInFrame = true;
  world.frame(0.02f);
  // The sequence resumes after onFrame, and the destroyed component gets its last steps before the
  // systems' endFrame.
  EXPECT_EQ(steps(), (Steps{"system.beginFrame", "system.fixedStep", "c.onFrame", "c.sequence", "c.onLateFrame", "c.onDeactivate",
                            "c.onDestroy", "system.endFrame"}));
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
  struct Counter : System {
    int steps = 0;
    void fixedStep(World&, float) override { ++steps; }
  };
  TestWorld world;
  world.time().fixedDeltaTime = 0.02f;
  auto owned = std::make_unique<Counter>();
  // Taken before ownership moves to the world, so the count can still be read while the world
  // lives.
  Counter& counter = *owned;
  world.addSystem(std::move(owned));
  for (int i = 0; i < 10; ++i) world.frame(0.05f);  // 0.5 s
  // 0.5 s / 0.02 s = 25. One frame of 0.05 s holds two and a half steps, so the remainder has to
  // carry over; dropping it each frame would give 20.
  EXPECT_EQ(counter.steps, 25);
  world.time().timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) world.frame(0.05f);
  EXPECT_EQ(counter.steps, 25) << "no physics while time stands still";
}

TEST(Lifecycle, ComponentsOnInactiveObjectsAreCreatedOnFirstActivation) {
  TestWorld world;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
  {
    World::DeferredCreation deferred(world);
    parent = &world.createObject("parent");
    parent->setActive(false);
    child = &world.createObject("child", &parent->transform());
    addRecorder(*parent, 0);
    // The child has the earlier execution order, which lets the checks below tell tree order from
    // execution order.
    addRecorder(*child, -110);
  }
  world.frame(0.02f);
  EXPECT_TRUE(steps().empty());
  EXPECT_FALSE(parent->getComponent<TestOrderZero>()->created());
  EXPECT_FALSE(child->activeWithParents());

  parent->setActive(true);
  // Activation walks down the tree, so the parent comes first although its order is 0 and the
  // child's is -110. It happens inside setActive, without waiting for a frame.
  EXPECT_EQ(steps(), (Steps{"parent.onCreate", "parent.onActivate", "child.onCreate", "child.onActivate"}));
  steps().clear();
  world.frame(0.02f);
  // onStart comes with the next frame, in execution order.
  EXPECT_EQ(stepsNamed("onStart"), (Steps{"child.onStart", "parent.onStart"}));

  steps().clear();
  parent->setActive(false);
  EXPECT_EQ(steps(), (Steps{"parent.onDeactivate", "child.onDeactivate"}));
  steps().clear();
  world.frame(0.02f);
  EXPECT_TRUE(steps().empty()) << "inactive objects get no per-frame steps";

  parent->setActive(true);
  world.frame(0.02f);
  // Both orders show in one list: activation goes parent first, then the per-frame steps go by
  // execution order, child first.
  EXPECT_EQ(steps(), (Steps{"parent.onActivate", "child.onActivate", "child.onFrame", "parent.onFrame", "child.onLateFrame",
                            "parent.onLateFrame"}))
      << "creation and onStart run once in a component's life";
}

TEST(Lifecycle, ChildActiveSelfStillHidesItUnderAnInactiveParent) {
  TestWorld world;
  auto& parent = world.createObject("parent");
  auto& child = world.createObject("child", &parent.transform());
  child.setActive(false);
  addRecorder(child, 0);
  parent.setActive(false);
  // Changes only the child's own flag. Its component is not even created until the parent becomes
  // active too.
  child.setActive(true);
  EXPECT_TRUE(child.activeItself());
  EXPECT_FALSE(child.activeWithParents());
  EXPECT_TRUE(steps().empty());
  parent.setActive(true);
  EXPECT_EQ(steps(), (Steps{"child.onCreate", "child.onActivate"}));
}

TEST(Lifecycle, ObjectActivatedDuringAFrameStartsOnTheNextOne) {
  class TestActivator : public Component {
    // Runs before the hidden object's recorder at 100, so that recorder's turn is still to come in
    // the frame that activates it, and it must be passed over all the same.
    ENGINE_COMPONENT(TestActivator, -110)
   public:
    Ref<SceneObject> target;
    void onFrame() override {
      if (target && !target->activeItself()) target->setActive(true);
    }
  };
  TestWorld world;
  auto& hidden = world.createObject("hidden");
  hidden.setActive(false);
  addRecorder(hidden, 100);
  world.createObject("activator").addComponent<TestActivator>().target = &hidden;
  world.frame(0.02f);
  // Created and activated at once; per-frame steps wait for its onStart on the next frame.
  EXPECT_EQ(steps(), (Steps{"hidden.onCreate", "hidden.onActivate"}));
  steps().clear();
  world.frame(0.02f);
  EXPECT_EQ(steps(), (Steps{"hidden.onStart", "hidden.onFrame", "hidden.onLateFrame"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotActivatedOrStarted) {
  TestWorld world;
  auto& o = world.createObject("o");
  Component* c = nullptr;
  {
    World::DeferredCreation deferred(world);
    c = &addRecorder(o, 0);
    // Has to happen before the block ends; once creation has run, the component would already have
    // had its onActivate.
    c->setEnabled(false);
  }
  world.frame(0.02f);
  // Creation depends on the object being active, while onActivate and onStart also need the
  // component enabled.
  EXPECT_EQ(steps(), (Steps{"o.onCreate"}));
  EXPECT_FALSE(c->isActiveAndEnabled());
  steps().clear();
  c->setEnabled(true);
  EXPECT_EQ(steps(), (Steps{"o.onActivate"}));
  world.frame(0.02f);
  // The list was not cleared after enabling, so it still opens with onActivate.
  EXPECT_EQ(steps(), (Steps{"o.onActivate", "o.onStart", "o.onFrame", "o.onLateFrame"}));
  steps().clear();
  c->setEnabled(false);
  world.frame(0.02f);
  EXPECT_EQ(steps(), (Steps{"o.onDeactivate"}));
}

TEST(Lifecycle, ComponentAddedAtRunTimeIsCreatedAtOnce) {
  TestWorld world;
  auto& o = world.createObject("o");
  // Lets a frame pass first, so the component joins an object that is already running.
  world.frame(0.02f);
  addRecorder(o, 0);
  EXPECT_EQ(steps(), (Steps{"o.onCreate", "o.onActivate"}));
  world.frame(0.02f);
  EXPECT_EQ(stepsNamed("onStart"), (Steps{"o.onStart"}));
}

TEST(Lifecycle, ParentChangeNotifiesTheMovedSubtree) {
  TestWorld world;
  auto& a = world.createObject("a");
  auto& b = world.createObject("b");
  auto& child = world.createObject("child", &a.transform());
  auto& grandchild = world.createObject("grandchild", &child.transform());
  addRecorder(a, 0);
  addRecorder(child, 0);
  addRecorder(grandchild, 0);
  steps().clear();
  child.transform().setParent(&b.transform());
  // The moved object hears before its child. The old parent a has a recorder too and must stay
  // silent.
  EXPECT_EQ(steps(), (Steps{"child.onParentChanged", "grandchild.onParentChanged"}));
}

TEST(Lifecycle, MovingUnderAnInactiveParentDeactivates) {
  TestWorld world;
  auto& hidden = world.createObject("hidden");
  hidden.setActive(false);
  auto& o = world.createObject("o");
  addRecorder(o, 0);
  steps().clear();
  o.transform().setParent(&hidden.transform());
  // The object is already inactive when it hears of its new parent.
  EXPECT_EQ(steps(), (Steps{"o.onDeactivate", "o.onParentChanged"}));
}

// Throws from whichever step it is told to.
class TestThrower : public Component {
  ENGINE_COMPONENT(TestThrower, 0)
 public:
  std::string failing;
  int frames = 0;
  // Compares the step's name with the one chosen to fail, and puts it in the message: "onStart"
  // throws "boom in onStart".
  void check(const char* step) {
    if (failing == step) throw std::runtime_error(std::string("boom in ") + step);
  }
  void onCreate() override { check("onCreate"); }
  void onStart() override { check("onStart"); }
  void onFrame() override {
    // Counted before the check, so a frame whose onFrame throws still counts.
    ++frames;
    check("onFrame");
  }
  void onLateFrame() override { check("onLateFrame"); }
};

class StepException : public ::testing::TestWithParam<const char*> {};

TEST_P(StepException, IsLoggedWithComponentAndStepAndTheFrameGoesOn) {
  TestWorld world;
  LogCapture log;
  TestThrower* thrower = nullptr;
  {
    World::DeferredCreation deferred(world);
    auto& parent = world.createObject("Car");
    thrower = &world.createObject("Body", &parent.transform()).addComponent<TestThrower>();
    // Set while creation is deferred; otherwise onCreate would have run before it knew it should
    // fail.
    thrower->failing = GetParam();
    addRecorder(world.createObject("after"), 100);
  }
  world.frame(0.02f);
  world.frame(0.02f);
  // The line names the class, the object's path from its root, the step and the exception's text,
  // as in "error: TestThrower on 'Car/Body': onStart: boom in onStart".
  EXPECT_TRUE(log.contains(std::string("error: TestThrower on 'Car/Body': ") + GetParam() + ": boom in " + GetParam()))
      << (log.lines().empty() ? "nothing logged" : log.lines().front());
  // Holds for every parameter: a failed onCreate or onStart does not keep the component from its
  // onFrame.
  EXPECT_EQ(thrower->frames, 2) << "the thrower keeps running";
  EXPECT_EQ(stepsNamed("onLateFrame").size(), 2u) << "later components still run";
}

// Raises its event every frame; the listener the test adds may throw.
class TestRaiser : public Component {
  ENGINE_COMPONENT(TestRaiser, 0)
 public:
  Event<int> everyFrame;
  int frames = 0;
  // Raises the count before passing it on, so listeners hear 1 in the first frame. What a listener
  // throws leaves through this onFrame and is logged under it.
  void onFrame() override { everyFrame.raise(++frames); }
};

TEST(StepException, AListenerThrowingEveryFrameIsLoggedAtTheFirstTenthAndHundredthTimeAndTheGameGoesOn) {
  TestWorld world;
  LogCapture log;
  TestRaiser* raiser = nullptr;
  {
    World::DeferredCreation deferred(world);
    raiser = &world.createObject("Car").addComponent<TestRaiser>();
    addRecorder(world.createObject("after"), 100);
  }
  int heard = 0;
  raiser->everyFrame.add([&heard](int frame) {
    ++heard;
    // Another message from the same step has a count of its own, so it is logged at once although
    // the usual failure is by then between its 100th and 1000th time.
    if (frame == 500) throw std::logic_error("a different failure");
    throw std::runtime_error("listener failed");
  });
  for (int i = 0; i < 1000; ++i) world.frame(0.02f);
  const std::string failure = "error: TestRaiser on 'Car': onFrame: listener failed";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{failure, failure + " (10 times; logged again at 100)",
                                                   failure + " (100 times; logged again at 1000)",
                                                   "error: TestRaiser on 'Car': onFrame: a different failure"}));
  EXPECT_EQ(heard, 1000) << "the listener is called every frame";
  EXPECT_EQ(stepsNamed("onLateFrame").size(), 1000u) << "later components still run";
  // Frame 500 threw the other message, so 1000 frames gave only 999 of the usual one. Frame 1001
  // brings the thousandth and its log line; frame 1002 adds none.
  for (int i = 0; i < 2; ++i) world.frame(0.02f);
  EXPECT_EQ(log.lines().back(), failure + " (1000 times; logged again at 10000)");
}

TEST(StepException, AFailingStepOutsideTheComponentsIsLoggedUnderItsName) {
  TestWorld world;
  LogCapture log;
  bool after = false;
  // The exception must stay inside guarded, or the second call would never run. The name given
  // takes the place that class, object and step have in a component's log line.
  world.guarded("renderer", [] { throw std::bad_alloc(); });
  world.guarded("renderer", [&after] { after = true; });
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: renderer: std::bad_alloc"}));
  EXPECT_TRUE(after);
}

// Each string picks the failing step, appears in the expected log line and names the test, so it
// must match a name that TestThrower passes to check.
INSTANTIATE_TEST_SUITE_P(Steps, StepException, ::testing::Values("onCreate", "onStart", "onFrame", "onLateFrame"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine::test
