#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/shape/PrimitiveMesh.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Writes "<tag> begin|continue|end <other object>" for every callback it gets.
class Recorder : public Component {
  ENGINE_COMPONENT(Recorder, 0)
 public:
  // Borrowed from the fixture and null until set. write() uses it unchecked, so it has to be set
  // before the first contact is reported.
  Log* log = nullptr;
  std::string tag;
  void onTriggerBegin(Collider& other) override { write("begin", other); }
  void onTriggerContinue(Collider& other) override { write("continue", other); }
  void onTriggerEnd(Collider& other) override { write("end", other); }

 private:
  void write(const char* what, Collider& other) { log->push_back(tag + " " + what + " " + other.sceneObject().name()); }
};

class PhysicsScene : public ::testing::Test {
 protected:
  // A unit box collider on a new object at `x`, with a recorder tagged by the object's name.
  BoxCollider& box(const std::string& name, float x, bool trigger, bool body, Transform* parent = nullptr) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setPosition(Vec3(x, 0, 0));
    auto& c = o.addComponent<BoxCollider>();
    // Half a unit to each side of the centre: boxes at 0 and 0.5 overlap, boxes at 0 and 5 do not.
    c.size = Vec3(1);
    c.isTrigger = trigger;
    if (body) o.addComponent<RigidBody>();
    auto& r = o.addComponent<Recorder>();
    r.log = &log;
    r.tag = name;
    return c;
  }
  // One frame of exactly one fixed step; returns what it logged.
  Log step() {
    // Cleared before the frame, so the result holds this step's callbacks alone, even when an
    // earlier step's result was ignored.
    log.clear();
    world.frame(world.time().fixedDeltaTime);
    return log;
  }
  static void moveTo(Collider& c, float x) { c.transform().setPosition(Vec3(x, 0, 0)); }

  World world;
  Log log;
};

TEST_F(PhysicsScene, BeginThenContinueEveryStepThenEnd) {
  BoxCollider& trigger = box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 5, false, false);
  EXPECT_EQ(step(), Log{});
  // The box now spans 0 to 1 and the trigger -0.5 to 0.5, so they overlap for as long as neither
  // moves.
  moveTo(other, 0.5f);
  EXPECT_EQ(step(), (Log{"Trigger begin Other", "Other begin Trigger"}));
  EXPECT_EQ(step(), (Log{"Trigger continue Other", "Other continue Trigger"}));
  EXPECT_EQ(step(), (Log{"Trigger continue Other", "Other continue Trigger"}));
  moveTo(other, 5);
  EXPECT_EQ(step(), (Log{"Trigger end Other", "Other end Trigger"}));
  EXPECT_EQ(step(), Log{});
  EXPECT_EQ(world.system<PhysicsSystem>().colliderCount(), 2u);
  (void)trigger;
}

TEST_F(PhysicsScene, EachFixedStepOfAFrameReportsTheContact) {
  box("Trigger", 0, true, true);
  box("Other", 0.5f, false, false);
  log.clear();
  world.frame(2.5f * world.time().fixedDeltaTime);  // two fixed steps fit
  // The begin comes from the first step and the continue from the second, both inside one frame.
  // The half step left over reports nothing.
  EXPECT_EQ(log, (Log{"Trigger begin Other", "Other begin Trigger", "Trigger continue Other", "Other continue Trigger"}));
}

// One arrangement of two overlapping colliders A and B with the outcome expected. Each row that
// does not count breaks a single rule and keeps the others, so a failure points at that rule.
struct RuleCase {
  const char* name;
  bool triggerA, triggerB;
  int bodyA;  // 0 none, 1 on its object, 2 on its parent
  bool bodyB;
  // Stops layers 19 and 20 from colliding; the test puts B on 19 and A on 20.
  bool blockLayers;
  bool disableA;
  bool deactivateParentOfA;
  bool counts;
};

// The rows are filled by position in the order of RuleCase's fields, so a field added in the
// middle shifts the values after it.
const RuleCase kRuleCases[] = {
    {"trigger with body", true, false, 1, false, false, false, false, true},
    {"body on the other", true, false, 0, true, false, false, false, true},
    {"body on an ancestor", true, false, 2, false, false, false, false, true},
    {"both triggers", true, true, 1, false, false, false, false, true},
    {"no trigger", false, false, 1, true, false, false, false, false},
    {"no body", true, true, 0, false, false, false, false, false},
    {"layers kept apart", true, false, 1, false, true, false, false, false},
    {"collider disabled", true, false, 1, false, false, true, false, false},
    {"object inactive in hierarchy", true, false, 1, false, false, false, true, false},
};

class ContactRules : public PhysicsScene, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ContactRules, APairCountsOnlyWhenEveryRuleHolds) {
  const RuleCase& c = GetParam();
  SceneObject& parent = world.createObject("Parent");
  if (c.bodyA == 2) parent.addComponent<RigidBody>();
  // Only bodyA == 1 puts a body on A's own object. For 2 the parent already has it, and A must
  // find it through the hierarchy.
  BoxCollider& a = box("A", 0, c.triggerA, c.bodyA == 1, &parent.transform());
  BoxCollider& b = box("B", 0.5f, c.triggerB, c.bodyB);
  a.sceneObject().setLayer(20);
  b.sceneObject().setLayer(19);
  if (c.blockLayers) world.settings().setLayersCollide(19, 20, false);
  if (c.disableA) a.setEnabled(false);
  // A's own active flag is left alone; the pair has to drop out because of the parent.
  if (c.deactivateParentOfA) parent.setActive(false);
  // A was created before B, so its callback comes first.
  const Log expected = c.counts ? Log{"A begin B", "B begin A"} : Log{};
  EXPECT_EQ(step(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactRules, ::testing::ValuesIn(kRuleCases), test::CaseName());

// Both boxes are triggers, overlap and have a body above them. The one thing that keeps them
// silent is that it is the same body.
TEST_F(PhysicsScene, CollidersOfOneBodyNeverTouchEachOther) {
  SceneObject& car = world.createObject("Car");
  car.addComponent<RigidBody>();
  box("Body", 0, true, false, &car.transform());
  box("Front", 0.5f, true, false, &car.transform());
  EXPECT_EQ(step(), Log{});
}

// Which body a collider belongs to is kept between steps; a body that comes or goes on an object
// changes it for the colliders there and below (and only there), and so does a new parent.
TEST_F(PhysicsScene, ABodyThatComesOrGoesChangesWhichPairsCountBelowIt) {
  SceneObject& car = world.createObject("car");
  SceneObject& sensor = box("sensor", 0, true, false, &car.transform()).sceneObject();
  box("wall", 0.5f, false, false);
  SceneObject& other = world.createObject("other");
  box("far", 5, true, false, &other.transform());
  box("pole", 5.4f, false, true);  // has a body: far meets it all along
  const Log farAndPole{"far continue pole", "pole continue far"};
  // Uses up the begin callbacks of far and pole, so that the next step shows the steady state.
  step();
  EXPECT_EQ(step(), farAndPole);

  RigidBody& body = car.addComponent<RigidBody>();
  // The sensor's pair begins while far's pair goes on with continue: the new body affects its own
  // subtree and does not restart the pairs elsewhere.
  EXPECT_EQ(step(), (Log{"sensor begin wall", "wall begin sensor", "far continue pole", "pole continue far"}));
  EXPECT_EQ(step(), (Log{"sensor continue wall", "wall continue sensor", "far continue pole", "pole continue far"}));
  world.destroy(body);  // at the end of the next frame
  // Two pairs with two callbacks each. The body is still there while this step runs, so the
  // sensor's pair continues once more.
  EXPECT_EQ(step().size(), 4u);
  // Sensor and wall still overlap. Losing the body is enough to end their pair, and both sides are
  // told.
  EXPECT_EQ(step(), (Log{"sensor end wall", "wall end sensor", "far continue pole", "pole continue far"}));
  EXPECT_EQ(step(), farAndPole);

  car.addComponent<RigidBody>();
  EXPECT_EQ(step().size(), 4u);
  // Moved from under the body to under an object without one.
  sensor.transform().setParent(&other.transform(), true);
  // The change of parent alone takes the sensor's body away. far, already under the new parent,
  // keeps its pair.
  EXPECT_EQ(step(), (Log{"sensor end wall", "wall end sensor", "far continue pole", "pole continue far"}));
}

TEST_F(PhysicsScene, DisablingRaisesNoEndAndEnablingAgainBegins) {
  box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 0.5f, false, false);
  step();
  other.setEnabled(false);
  EXPECT_EQ(step(), Log{});
  // A second silent step shows that the end is not just delivered late.
  EXPECT_EQ(step(), Log{});
  other.setEnabled(true);
  // Disabling dropped the pair from memory, so it starts over with begin instead of going on with
  // continue.
  EXPECT_EQ(step(), (Log{"Trigger begin Other", "Other begin Trigger"}));
  other.sceneObject().setActive(false);
  EXPECT_EQ(step(), Log{});
  other.sceneObject().setActive(true);
  EXPECT_EQ(step(), (Log{"Trigger begin Other", "Other begin Trigger"}));
}

TEST_F(PhysicsScene, DestroyingRaisesNoEnd) {
  box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 0.5f, false, false);
  step();
  world.destroy(other.sceneObject());
  EXPECT_EQ(step(), (Log{"Trigger continue Other", "Other continue Trigger"}));  // gone at the frame's end
  EXPECT_EQ(step(), Log{});
  EXPECT_EQ(world.system<PhysicsSystem>().colliderCount(), 1u);
}

// The box of a collider whose transform stands still is taken again when its size or centre
// changes: the pair begins or ends on the next step.
struct ResizeCase {
  const char* name;
  Vec3 size, center;
  Log expected;
};

class ColliderResize : public PhysicsScene, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ColliderResize, IsSeenAtTheNextStep) {
  box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 2, false, false);  // a gap of one unit between them
  EXPECT_EQ(step(), Log{});
  other.size = GetParam().size;
  other.center = GetParam().center;
  EXPECT_EQ(step(), GetParam().expected);
  other.size = Vec3(1);
  other.center = Vec3(0);
  const Log ended = GetParam().expected.empty() ? Log{} : Log{"Trigger end Other", "Other end Trigger"};
  EXPECT_EQ(step(), ended);
}

const Log kBegins{"Trigger begin Other", "Other begin Trigger"};
INSTANTIATE_TEST_SUITE_P(Cases, ColliderResize,
                         ::testing::Values(ResizeCase{"grown_to_reach", Vec3(3.2f, 1, 1), Vec3(0), kBegins},
                                           ResizeCase{"grown_short_of_it", Vec3(2.8f, 1, 1), Vec3(0), Log{}},
                                           ResizeCase{"grown_sideways", Vec3(1, 5, 5), Vec3(0), Log{}},
                                           ResizeCase{"centre_moved_onto_it", Vec3(1), Vec3(-1.5f, 0, 0), kBegins},
                                           ResizeCase{"centre_moved_away", Vec3(1), Vec3(1.5f, 0, 0), Log{}}),
                         test::CaseName());

// A mesh collider whose mesh goes has no box; the same mesh back on an object that has not moved
// gives the same box as before, and the pair begins anew.
TEST_F(PhysicsScene, AMeshColliderThatLosesItsMeshAndGetsItBackBeginsAnew) {
  box("Trigger", 0, true, true);
  SceneObject& wall = world.createObject("Wall");
  wall.transform().setPosition(Vec3(0.9f, 0, 0));
  auto* mesh = &wall.addComponent<PrimitiveMesh>();
  wall.addComponent<MeshCollider>();
  auto& r = wall.addComponent<Recorder>();
  r.log = &log;
  r.tag = "Wall";
  EXPECT_EQ(step(), (Log{"Trigger begin Wall", "Wall begin Trigger"}));
  world.destroy(*mesh);
  EXPECT_EQ(step(), (Log{"Trigger continue Wall", "Wall continue Trigger"}));  // gone at the frame's end
  EXPECT_EQ(step(), (Log{"Trigger end Wall", "Wall end Trigger"}));
  EXPECT_EQ(step(), Log{});
  mesh = &wall.addComponent<PrimitiveMesh>();
  EXPECT_EQ(step(), (Log{"Trigger begin Wall", "Wall begin Trigger"}));
  mesh->size = Vec3(0.01f);  // shrunk to a speck: still no move of the transform
  EXPECT_EQ(step(), (Log{"Trigger end Wall", "Wall end Trigger"}));
}

// A layer or trigger flag changed at run time may make a pair count that did not.
TEST_F(PhysicsScene, ALayerOrTriggerChangeThatLetsThePairMeetBeginsIt) {
  BoxCollider& trigger = box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 0.5f, false, false);
  world.settings().setLayersCollide(0, 18, false);
  trigger.sceneObject().setLayer(18);
  EXPECT_EQ(step(), Log{});
  trigger.sceneObject().setLayer(0);
  EXPECT_EQ(step(), kBegins);
  trigger.isTrigger = false;
  EXPECT_EQ(step(), (Log{"Trigger end Other", "Other end Trigger"}));
  other.isTrigger = true;
  EXPECT_EQ(step(), kBegins);
}

TEST_F(PhysicsScene, ALayerChangeThatStopsThePairEndsIt) {
  BoxCollider& trigger = box("Trigger", 0, true, true);
  box("Other", 0.5f, false, false);
  world.settings().setLayersCollide(0, 18, false);
  step();
  trigger.sceneObject().setLayer(18);
  // The layers were kept apart before the first step, but contact still began because the trigger
  // was not yet on 18. Unlike disabling, a layer change leaves both colliders live, so the pair
  // gets a proper end.
  EXPECT_EQ(step(), (Log{"Trigger end Other", "Other end Trigger"}));
}

// The collider made next already has the filter this one changes to: the change still counts.
TEST_F(PhysicsScene, ALayerChangeCountsWhateverTheNextColliderHas) {
  box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 0.5f, false, false);
  box("Far", 9, false, false);
  world.settings().setLayersCollide(0, 18, false);
  other.sceneObject().setLayer(18);
  EXPECT_EQ(step(), Log{});
  other.sceneObject().setLayer(0);
  EXPECT_EQ(step(), kBegins);
}

// Enabled again, a collider starts afresh in the system: its layer, trigger flag and body count
// as they did, although nothing about them changed meanwhile.
TEST_F(PhysicsScene, AColliderEnabledAgainPairsByItsLayerTriggerFlagAndBody) {
  BoxCollider& trigger = box("Trigger", 0, true, true);
  box("Other", 0.5f, false, false);
  world.settings().setLayersCollide(0, 0, false);
  trigger.sceneObject().setLayer(18);
  EXPECT_EQ(step(), kBegins);
  trigger.setEnabled(false);
  EXPECT_EQ(step(), Log{});
  trigger.setEnabled(true);
  EXPECT_EQ(step(), kBegins);
  trigger.sceneObject().setActive(false);
  EXPECT_EQ(step(), Log{});
  trigger.sceneObject().setActive(true);
  EXPECT_EQ(step(), kBegins);
}

TEST_F(PhysicsScene, DeliversPairsInCreationOrderAndTheEarlierObjectFirst) {
  BoxCollider& late = box("Early", 20, false, false);  // created first, moved in last
  box("Trigger", 0, true, true);
  box("Middle", 0.3f, false, false);
  box("Last", -0.3f, false, false);
  moveTo(late, 0.1f);
  // All four boxes overlap one another, but only Trigger is a trigger and has a body, so the three
  // pairs that include it are the ones that count.
  EXPECT_EQ(step(), (Log{"Early begin Trigger", "Trigger begin Early",    // (Early, Trigger)
                         "Trigger begin Middle", "Middle begin Trigger",  // (Trigger, Middle)
                         "Trigger begin Last", "Last begin Trigger"}));   // (Trigger, Last)
  // Ends and continues keep the same order, whatever kind each pair has.
  moveTo(late, 20);
  EXPECT_EQ(step(), (Log{"Early end Trigger", "Trigger end Early", "Trigger continue Middle", "Middle continue Trigger",
                         "Trigger continue Last", "Last continue Trigger"}));
}

TEST_F(PhysicsScene, OnlyActiveEnabledComponentsOfTheCollidersObjectHearIt) {
  box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 0.5f, false, false);
  auto& quiet = other.sceneObject().addComponent<Recorder>();
  quiet.log = &log;
  quiet.tag = "Quiet";
  quiet.setEnabled(false);
  auto& second = other.sceneObject().addComponent<Recorder>();
  second.log = &log;
  second.tag = "Second";
  SceneObject& bystander = world.createObject("Bystander", &other.transform());
  auto& child = bystander.addComponent<Recorder>();
  child.log = &log;
  child.tag = "Child";
  // Quiet is disabled and Child sits on a child object, so neither is told. Other and Second share
  // the collider's object and hear it in the order they were added.
  EXPECT_EQ(step(), (Log{"Trigger begin Other", "Other begin Trigger", "Second begin Trigger"}));
}

// Disables a collider from inside a callback.
// A collider placed by its ancestors: the pair begins at the first step after an ancestor put it
// there, however deep the chain, whatever was read in between, and also when it was inactive
// while its ancestors moved; it ends once the ancestor takes it away again.
struct Chain {
  std::vector<Transform*> links;  // from the top down; the collider's object hangs from the last
  Transform& holder;              // the collider's own transform
  World& world;
  std::function<Log()> step;
};
struct AncestorCase {
  const char* name;
  int depth;
  // Brings the collider onto the trigger; returns the ancestor that takes it away again.
  std::function<Transform&(Chain&)> bringIn;
};

void moveX(Transform& t, float x) { t.setPosition(Vec3(x, 0, 0)); }

const AncestorCase kAncestorCases[] = {
    {"parent moved", 1,
     [](Chain& c) -> Transform& {
       moveX(*c.links[0], 0.5f);
       return *c.links[0];
     }},
    {"top of a deep chain moved", 40,
     [](Chain& c) -> Transform& {
       moveX(*c.links[0], 0.5f);
       return *c.links[0];
     }},
    {"middle of a deep chain moved after the end was read", 40,
     [](Chain& c) -> Transform& {
       (void)c.holder.position();
       c.links[20]->setLocalPosition(Vec3(-4.5f, 0, 0));
       return *c.links[20];
     }},
    {"moved away, read, moved onto it", 3,
     [](Chain& c) -> Transform& {
       moveX(*c.links[1], 9);
       EXPECT_NEAR(c.holder.position().x, 9, 1e-5f);
       moveX(*c.links[1], 0.5f);
       return *c.links[1];
     }},
    {"reparented under an object standing on it", 2,
     [](Chain& c) -> Transform& {
       Transform& there = c.world.createObject("there").transform();
       moveX(there, 0.5f);
       c.holder.setParent(&there, false);
       return there;
     }},
    {"reactivated after its parent moved while it was inactive", 1,
     [](Chain& c) -> Transform& {
       c.holder.sceneObject().setActive(false);
       EXPECT_EQ(c.step(), Log{});
       moveX(*c.links[0], 0.5f);
       EXPECT_EQ(c.step(), Log{});
       c.holder.sceneObject().setActive(true);
       return *c.links[0];
     }},
    {"an inactive ancestor moved, then reactivated", 6,
     [](Chain& c) -> Transform& {
       c.links[2]->sceneObject().setActive(false);
       EXPECT_EQ(c.step(), Log{});
       moveX(*c.links[0], 0.5f);
       EXPECT_EQ(c.step(), Log{});
       c.links[2]->sceneObject().setActive(true);
       return *c.links[0];
     }},
};

class AncestorMove : public PhysicsScene, public ::testing::WithParamInterface<AncestorCase> {};

TEST_P(AncestorMove, TheColliderIsWhereItsAncestorsPutItAtTheNextStep) {
  box("Trigger", 0, true, true);
  std::vector<Transform*> links;
  Transform* end = nullptr;
  for (int i = 0; i < GetParam().depth; ++i) {
    end = &world.createObject("link", end).transform();
    links.push_back(end);
  }
  moveX(*links[0], 5);
  BoxCollider& other = box("Other", 5, false, false, end);
  Chain chain{links, other.transform(), world, [this] { return step(); }};
  EXPECT_EQ(step(), Log{});
  Transform& away = GetParam().bringIn(chain);
  EXPECT_EQ(step(), (Log{"Trigger begin Other", "Other begin Trigger"}));
  EXPECT_NEAR(other.transform().position().x, 0.5f, 1e-5f);
  moveX(away, 5);
  EXPECT_EQ(step(), (Log{"Trigger end Other", "Other end Trigger"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, AncestorMove, ::testing::ValuesIn(kAncestorCases), test::CaseName());

// Disables a collider from inside a callback.
class Disabler : public Component {
  ENGINE_COMPONENT(Disabler, 0)
 public:
  // Borrowed, and used unchecked in the callback, so it must be set before the first contact.
  Collider* target = nullptr;
  void onTriggerBegin(Collider&) override { target->setEnabled(false); }
};

TEST_F(PhysicsScene, AColliderDisabledByACallbackHearsNothingMoreAndGetsNoEnd) {
  BoxCollider& trigger = box("Trigger", 0, true, true);
  BoxCollider& other = box("Other", 0.5f, false, false);
  trigger.sceneObject().addComponent<Disabler>().target = &other;
  // The trigger's recorder runs before the disabler; the other side is then skipped.
  EXPECT_EQ(step(), (Log{"Trigger begin Other"}));
  // The pair had begun for the trigger, yet a collider that leaves by being disabled raises no end
  // on either side.
  EXPECT_EQ(step(), Log{});
}

// Throws from its callback; the step must go on.
class Thrower : public Component {
  ENGINE_COMPONENT(Thrower, 0)
 public:
  void onTriggerBegin(Collider&) override { throw std::runtime_error("listener failed"); }
};

TEST_F(PhysicsScene, AThrowingCallbackDoesNotStopTheOthers) {
  // Built by hand because box() adds its Recorder at once, which would put the Thrower after it.
  SceneObject& o = world.createObject("Trigger");
  o.addComponent<Thrower>();  // called first on this object
  o.addComponent<BoxCollider>().isTrigger = true;
  o.addComponent<RigidBody>();
  auto& r = o.addComponent<Recorder>();
  r.log = &log;
  r.tag = "Trigger";
  box("Other", 0.5f, false, false);
  // Both the later component on the thrower's own object and the other side of the pair still get
  // their begin.
  EXPECT_EQ(step(), (Log{"Trigger begin Other", "Other begin Trigger"}));
}

// Components whose class has no trigger steps of its own sit between those that do.
class Silent : public Component {
  ENGINE_COMPONENT(Silent, 0)
};
// Hears only continues, under an identity of its own.
class ContinueOnly : public Component {
  ENGINE_COMPONENT(ContinueOnly, 0)
 public:
  Log* log = nullptr;
  void onTriggerContinue(Collider& other) override { log->push_back("ContinueOnly continue " + other.sceneObject().name()); }
};
// Shares Silent's identity, which says Silent has no trigger steps, and adds every one.
class SilentButListening : public Silent {
 public:
  Log* log = nullptr;
  void onTriggerBegin(Collider& other) override { write("begin", other); }
  void onTriggerContinue(Collider& other) override { write("continue", other); }
  void onTriggerEnd(Collider& other) override { write("end", other); }

 private:
  void write(const char* what, Collider& other) {
    log->push_back(std::string("Listening ") + what + " " + other.sceneObject().name());
  }
};
// Does something to the scene from its begin.
class Meddler : public Component {
  ENGINE_COMPONENT(Meddler, 0)
 public:
  std::function<void()> act;
  void onTriggerBegin(Collider&) override { act(); }
};

TEST_F(PhysicsScene, ComponentsWithoutTriggerStepsChangeNothingAboutWhoHearsWhat) {
  SceneObject& t = world.createObject("Trigger");
  auto& first = t.addComponent<Recorder>();
  first.log = &log;
  first.tag = "First";
  t.addComponent<Silent>();
  t.addComponent<ContinueOnly>().log = &log;
  t.addComponent<BoxCollider>().isTrigger = true;
  t.addComponent<RigidBody>();
  t.addComponent<SilentButListening>().log = &log;
  t.addComponent<Silent>();
  auto& last = t.addComponent<Recorder>();
  last.log = &log;
  last.tag = "Last";
  BoxCollider& other = box("Other", 0.5f, false, false);
  EXPECT_EQ(step(), (Log{"First begin Other", "Listening begin Other", "Last begin Other", "Other begin Trigger"}));
  EXPECT_EQ(step(), (Log{"First continue Other", "ContinueOnly continue Other", "Listening continue Other", "Last continue Other",
                         "Other continue Trigger"}));
  moveTo(other, 5);
  EXPECT_EQ(step(), (Log{"First end Other", "Listening end Other", "Last end Other", "Other end Trigger"}));
  EXPECT_EQ(Silent::staticType().triggerSteps, 0);
  EXPECT_EQ(ContinueOnly::staticType().triggerSteps, kTriggerContinue);
  EXPECT_EQ(Recorder::staticType().triggerSteps, kAllTriggerSteps);
}

struct MeddleCase {
  const char* name;
  // What the trigger's meddler does, given the trigger and the other collider.
  std::function<void(World&, BoxCollider& trigger, BoxCollider& other, Recorder& last)> act;
  Log expected;
};

const MeddleCase kMeddleCases[] = {
    {"Nothing",
     [](World&, BoxCollider&, BoxCollider&, Recorder&) {},
     {"First begin Other", "Last begin Other", "Other begin Trigger"}},
    {"DisablesTheOtherCollider",
     [](World&, BoxCollider&, BoxCollider& other, Recorder&) { other.setEnabled(false); },
     {"First begin Other"}},
    {"DisablesItsOwnCollider",
     [](World&, BoxCollider& trigger, BoxCollider&, Recorder&) { trigger.setEnabled(false); },
     {"First begin Other"}},
    {"DeactivatesTheOtherObject",
     [](World&, BoxCollider&, BoxCollider& other, Recorder&) { other.sceneObject().setActive(false); },
     {"First begin Other"}},
    {"DestroysTheOtherObjectNow",
     [](World& w, BoxCollider&, BoxCollider& other, Recorder&) { w.destroyImmediate(other.sceneObject()); },
     {"First begin Other"}},
    {"DisablesALaterRecorder",
     [](World&, BoxCollider&, BoxCollider&, Recorder& last) { last.setEnabled(false); },
     {"First begin Other", "Other begin Trigger"}},
};

class MeddlingCallback : public PhysicsScene, public ::testing::WithParamInterface<MeddleCase> {};

// A callback in the middle of the trigger's components, with silent ones before and after it:
// whatever it changes holds for the components after it, as it would at once.
TEST_P(MeddlingCallback, StopsOrGoesOnAsItsChangeSays) {
  SceneObject& t = world.createObject("Trigger");
  auto& first = t.addComponent<Recorder>();
  first.log = &log;
  first.tag = "First";
  auto& trigger = t.addComponent<BoxCollider>();
  trigger.isTrigger = true;
  t.addComponent<RigidBody>();
  t.addComponent<Silent>();
  auto& meddler = t.addComponent<Meddler>();
  t.addComponent<Silent>();
  auto& last = t.addComponent<Recorder>();
  last.log = &log;
  last.tag = "Last";
  BoxCollider& other = box("Other", 0.5f, false, false);
  meddler.act = [&] { GetParam().act(world, trigger, other, last); };
  EXPECT_EQ(step(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, MeddlingCallback, ::testing::ValuesIn(kMeddleCases), test::CaseName());

}  // namespace
}  // namespace engine
