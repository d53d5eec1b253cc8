// Clones made at run time: their steps, their fields and where their references point.
#include <gtest/gtest.h>

#include "../core/TestComponents.h"
#include "TestContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"

namespace engine::test {
namespace {

using Steps = std::vector<std::string>;

// A template "Car" with a child "Wheel"; the root's linker points at the wheel, at the wheel's
// linker, and at an object outside the template.
struct CarTemplate {
  // The world must stay the first member, because the initialisers below create their objects in
  // it, in order of declaration.
  TestWorld world;
  SceneObject& outside = world.createObject("Road");
  SceneObject& root = world.createTemplateObject("Car");
  // Wheel is made by the ordinary call and becomes part of the template through its parent.
  SceneObject& wheel = world.createObject("Wheel", &root.transform());
  TestLinker* rootLinker = nullptr;
  TestLinker* wheelLinker = nullptr;
  CarTemplate() {
    root.transform().setLocalPosition({0, 0, 5});
    wheel.transform().setLocalPosition({1, 0, 0});
    rootLinker = &root.addComponent<TestLinker>();
    wheelLinker = &wheel.addComponent<TestLinker>();
    addRecorder(root, 0);
    // The second argument is the execution order, lower first, so Wheel's steps come before Car's
    // although Car is the parent.
    addRecorder(wheel, -80);
    rootLinker->inside = &wheel;
    rootLinker->insidePeer = wheelLinker;
    rootLinker->outside = &outside;
    // The three entries cover the cases a clone must handle within a list: a reference into the
    // tree, one outside it, and an empty one.
    rootLinker->list = {Ref<SceneObject>(wheel), Ref<SceneObject>(outside), Ref<SceneObject>()};
    wheelLinker->outside = &root;  // a back reference to the template root
  }
};

TEST(Instantiate, TemplatePrototypesNeverRun) {
  CarTemplate t;
  EXPECT_TRUE(t.root.isTemplate());
  EXPECT_TRUE(t.wheel.isTemplate());
  EXPECT_FALSE(t.rootLinker->created());
  t.world.frame(0.02f);
  EXPECT_TRUE(steps().empty());
  // The one root is Road, the object outside the template.
  EXPECT_EQ(t.world.roots().size(), 1u) << "templates are not scene roots";
}

TEST(Instantiate, ReferencesInsideTheTreePointAtTheClones) {
  CarTemplate t;
  SceneObject& car = instantiate(t.root);
  EXPECT_FALSE(car.isTemplate());
  ASSERT_EQ(car.transform().childCount(), 1u);
  SceneObject& wheel = car.transform().child(0).sceneObject();
  const auto* linker = car.getComponent<TestLinker>();
  EXPECT_EQ(linker->inside.get(), &wheel);
  EXPECT_EQ(linker->insidePeer.get(), wheel.getComponent<TestLinker>());
  EXPECT_EQ(linker->outside.get(), &t.outside) << "references outside the tree are kept";
  // The empty third entry is copied too, so the list keeps its length and its positions.
  ASSERT_EQ(linker->list.size(), 3u);
  EXPECT_EQ(linker->list[0].get(), &wheel);
  EXPECT_EQ(linker->list[1].get(), &t.outside);
  EXPECT_FALSE(linker->list[2]);
  EXPECT_EQ(wheel.getComponent<TestLinker>()->outside.get(), &car) << "back references point at the clone's root";
  EXPECT_TRUE(linker->boundAtCreation) << "fields are copied before the creation steps";
  // The template itself is untouched.
  EXPECT_EQ(t.rootLinker->inside.get(), &t.wheel);
}

TEST(Instantiate, PoseAndParent) {
  CarTemplate t;
  SceneObject& free = instantiate(t.root);
  EXPECT_EQ(free.transform().parent(), nullptr);
  EXPECT_EQ(free.transform().position(), Vec3(0, 0, 5)) << "takes the original's world pose";
  // The child's offset adds to the root's: (0, 0, 5) + (1, 0, 0) = (1, 0, 5).
  EXPECT_EQ(free.transform().child(0).position(), Vec3(1, 0, 5));

  SceneObject& holder = t.world.createObject("holder");
  holder.transform().setLocalPosition({10, 0, 0});
  SceneObject& held = instantiate(t.root, &holder.transform());
  EXPECT_EQ(held.transform().parent(), &holder.transform());
  EXPECT_EQ(held.transform().localPosition(), Vec3(0, 0, 5)) << "keeps the local pose under the parent";
  EXPECT_EQ(held.transform().position(), Vec3(10, 0, 5));

  // The given pose is in world space even with a parent. The holder is at x = 10, so the clone
  // ends at x = 3 and not at 13.
  SceneObject& placed = instantiate(t.root, Vec3(3, 4, 5), fromEuler(0, 90, 0), &holder.transform());
  EXPECT_NEAR(glm::distance(placed.transform().position(), Vec3(3, 4, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(placed.transform().worldAngles().y, 90.0f, 1e-3f);
  // A turn of 90 degrees about y takes the wheel's offset (1, 0, 0) to (0, 0, -1), and (3, 4, 5) +
  // (0, 0, -1) = (3, 4, 4).
  EXPECT_NEAR(glm::distance(placed.transform().child(0).position(), Vec3(3, 4, 4)), 0.0f, 1e-5f);
}

// Clones its target during its per-frame step, between two marks in the step log.
class TestCloner : public Component {
  ENGINE_COMPONENT(TestCloner, 0)
 public:
  Ref<SceneObject> original;
  Ref<SceneObject> clone;
  void onFrame() override {
    // Makes a single clone: nothing happens until original is set, and once clone is set later
    // frames do nothing.
    if (clone || !original) return;
    steps().push_back("clone.begin");
    clone = &instantiate(*original);
    steps().push_back("clone.end");
  }
};

TEST(Instantiate, CreationDuringTheCallStartNextFrame) {
  CarTemplate t;
  auto& cloner = t.world.createObject("cloner").addComponent<TestCloner>();
  // Order 100 puts this recorder after the cloner in the same frame, so the log shows that the
  // frame goes on after the clone call.
  addRecorder(t.world.createObject("late"), 100);
  // This frame lets the cloner and the late recorder start. No clone is made, because original is
  // still empty, and the starting steps are cleared from the log below.
  t.world.frame(0.02f);
  cloner.original = &t.root;
  steps().clear();
  t.world.frame(0.02f);
  // Creation and activation in execution order inside the clone call; the clone's per-frame
  // steps wait for its onStart.
  EXPECT_EQ(steps(), (Steps{"clone.begin", "Wheel.onCreate", "Wheel.onActivate", "Car.onCreate", "Car.onActivate", "clone.end",
                            "late.onFrame", "late.onLateFrame"}));
  steps().clear();
  t.world.frame(0.02f);
  // All pending onStart steps run before the first onFrame, and each group follows execution
  // order: -80, 0, 100. The cloner adds no marks now, because it already holds its clone.
  EXPECT_EQ(steps(), (Steps{"Wheel.onStart", "Car.onStart", "Wheel.onFrame", "Car.onFrame", "late.onFrame", "Wheel.onLateFrame",
                            "Car.onLateFrame", "late.onLateFrame"}));
}

TEST(Instantiate, CloneOfALiveObjectAndOfAComponent) {
  TestWorld world;
  auto& live = world.createObject("Live");
  auto& child = world.createObject("Child", &live.transform());
  auto& linker = live.addComponent<TestLinker>();
  linker.inside = &child;
  // The child is made inactive before it gets its recorder, so the recorder is not created on the
  // original either and the log stays empty for both.
  child.setActive(false);
  addRecorder(child, 0);
  live.setLayer(21);
  // Given a component, instantiate clones the whole object that holds it and returns the matching
  // component of the clone.
  TestLinker& copy = instantiate(linker);
  SceneObject& clone = copy.sceneObject();
  EXPECT_NE(&clone, &live);
  EXPECT_EQ(clone.name(), "Live");
  EXPECT_EQ(clone.layer(), 21);
  EXPECT_EQ(copy.inside.get(), &clone.transform().child(0).sceneObject());
  EXPECT_FALSE(copy.inside->activeItself()) << "the active flags are copied";
  EXPECT_TRUE(steps().empty()) << "a component under an inactive clone is not created";
  // Live and its clone are the two roots; their children do not count.
  EXPECT_EQ(world.roots().size(), 2u);
}

TEST(Instantiate, DisabledComponentsStayDisabled) {
  CarTemplate t;
  t.rootLinker->setEnabled(false);
  SceneObject& car = instantiate(t.root);
  EXPECT_FALSE(car.getComponent<TestLinker>()->enabled());
  // The clone's object is active, so the disabled component still gets its creation step.
  EXPECT_TRUE(car.getComponent<TestLinker>()->created());
}

TEST(Instantiate, CloneCanBeDestroyedAndTheTemplateClonedAgain) {
  CarTemplate t;
  for (int i = 0; i < 3; ++i) {
    SceneObject& car = instantiate(t.root);
    Ref<SceneObject> ref(car);
    // Lets the clone live through a frame before it is destroyed, and the frame after that must
    // leave the reference empty.
    t.world.frame(0.02f);
    t.world.destroy(car);
    t.world.frame(0.02f);
    EXPECT_FALSE(ref);
  }
  EXPECT_EQ(t.world.roots().size(), 1u);
  // Three rounds, each destroying a clone with two recorders: 3 * 2 = 6.
  EXPECT_EQ(stepsNamed("onDestroy").size(), 6u);
}

TEST(Instantiate, TemplateFromContentClonesWithItsFields) {
  auto content =
      sceneContent(R"({"objects": [{"name": "Spawner", "components": [{"type": "TestEveryField", "template": "$Cone"}]}]})",
                   {{"Cone", R"({"name": "Cone", "components": [{"type": "TestEveryField", "speed": 4, "target": "@tip"}],
                                           "children": [{"id": "tip", "name": "Tip"}]})"}});
  World world;
  content->install(world);
  world.loadSceneNow("S");
  auto& spawner = *world.roots().front()->getComponent<TestEveryField>();
  // The field named "template" in the file gives the prototype, which never runs itself. Its clone
  // is active, and its "@tip" reference leads to the clone's own child.
  SceneObject& cone = instantiate(*spawner.templateObject);
  const auto& f = *cone.getComponent<TestEveryField>();
  EXPECT_FLOAT_EQ(f.speed, 4.0f);
  EXPECT_EQ(f.target.get(), &cone.transform().child(0).sceneObject());
  EXPECT_TRUE(f.isActiveAndEnabled());
}

// Clones the car template from its creation step, so one clone is made inside another.
class TestCloneOnCreate : public Component {
  ENGINE_COMPONENT(TestCloneOnCreate, 0)
 public:
  // Shared by all instances and set from outside. While it is null the creation step makes
  // nothing, so a test has to set it before cloning and clear it afterwards.
  static inline SceneObject* car = nullptr;
  Ref<SceneObject> inside;  // scene data: a child of this object's own tree
  Ref<SceneObject> made;
  void onCreate() override {
    if (car) made = &instantiate(*car);
  }
};

TEST(Instantiate, ACloneMadeByACloneStepMapsItsOwnTree) {
  CarTemplate t;
  SceneObject& trailer = t.world.createTemplateObject("Trailer");
  SceneObject& hitch = t.world.createObject("Hitch", &trailer.transform());
  auto& cloner = trailer.addComponent<TestCloneOnCreate>();
  cloner.inside = &hitch;
  auto& hitchLinker = hitch.addComponent<TestLinker>();
  // The hitch holds one reference back to the root of its tree and one out of it. The clone must
  // redirect the first and keep the second, even though another clone is made during the same
  // call.
  hitchLinker.inside = &trailer;
  hitchLinker.outside = &t.outside;
  TestCloneOnCreate::car = &t.root;
  // The second round shows that the nested clone of the first left nothing behind that changes
  // later mappings.
  for (int round = 0; round < 2; ++round) {
    SceneObject& copy = instantiate(trailer);
    SceneObject& copiedHitch = copy.transform().child(0).sceneObject();
    auto* copiedCloner = copy.getComponent<TestCloneOnCreate>();
    EXPECT_EQ(copiedCloner->inside.get(), &copiedHitch) << round;
    EXPECT_EQ(copiedHitch.getComponent<TestLinker>()->inside.get(), &copy) << round;
    EXPECT_EQ(copiedHitch.getComponent<TestLinker>()->outside.get(), &t.outside) << round;
    // The car made inside points into its own clone, not into the trailer's or the template.
    SceneObject* car = copiedCloner->made.get();
    ASSERT_NE(car, nullptr) << round;
    SceneObject& wheel = car->transform().child(0).sceneObject();
    EXPECT_EQ(car->getComponent<TestLinker>()->inside.get(), &wheel) << round;
    EXPECT_EQ(wheel.getComponent<TestLinker>()->outside.get(), car) << round;
  }
  // The pointer leads into this test's own template, which goes away when the test ends.
  TestCloneOnCreate::car = nullptr;
}

}  // namespace
}  // namespace engine::test

// The class is in an unnamed namespace but can still be named through engine::test in this file.
// Only inside is registered as a field; made is run-time state filled by onCreate.
ENGINE_REGISTER_COMPONENT(engine::test::TestCloneOnCreate, [](engine::Fields<engine::test::TestCloneOnCreate>& f) {
  f.field("inside", &engine::test::TestCloneOnCreate::inside);
})
