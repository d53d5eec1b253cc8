/*
 * Covers what a UITransition does when its object becomes active, how its settings are read from
 * scene text, and how a pointer drives it. Activation does not act at once: a root transition
 * joins the static queue m_DoOnNextUpdate, and the late step of the next world frame performs and
 * empties it. Children are left to their parent. The queue is shared by all worlds, so the tests
 * that load a scene clear it first.
 */
#include <gtest/gtest.h>

#include "TransitionStage.h"
#include "game/ui_transition/UITransition.h"
#include "platform/content/ContentWorld.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiSystem.h"

namespace Velmora::Quillet::Transition::test {
namespace {

using engine::Vec3;
using OnEnable = UITransition::StateOnEnable;

// Show comes from 100 above, Hide leaves 300 below; written with the former keys on purpose.
const std::string kTrackLists = R"("m_AnimationDatas": [
    {"m_Tag": "Show", "m_TweenDatas": [{"duration": 0.5, "curve": [[0, 0], [1, 1]], "type": "Position", "movement": [0, 100, 0]}]},
    {"m_State": "Hide", "m_TweenDatas": [{"duration": 0.5, "curve": [[0, 0], [1, 1]], "propertyType": "Position", "movement": [0, -300, 0]}]}])";

// The track lists are a bare JSON member without braces, which lets the scene objects here and the
// preset further down wrap the same text.
std::string transition(const char* onEnable) {
  return std::string(R"({"type": "UITransition", "m_StateOnEnable": ")") + onEnable + R"(", "m_TransitionData": {)" +
         kTrackLists + "}}";
}

// The id doubles as the name. children is pasted in as it is, so several of them need commas
// between, and an empty string leaves the member out.
std::string object(const char* id, const char* onEnable, const std::string& children = "", bool active = true) {
  return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "UiRect"}, )" + transition(onEnable) + "]" +
         (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

struct Loaded : engine::test::ContentWorld {
  // The static queue is cleared before loading, because loading fills it and entries left by an
  // earlier test would be counted. Errors go through ADD_FAILURE since gtest's ASSERT macros
  // return, which a constructor does not allow.
  explicit Loaded(const std::string& objects) : ContentWorld({{"S", engine::test::sceneOf(objects)}}) {
    UITransition::m_DoOnNextUpdate.clear();
    for (const auto& e : content->validate()) ADD_FAILURE() << e.format();
    load("S");
  }
  UITransition& root(std::size_t i) { return *world.roots()[i]->getComponent<UITransition>(); }
};

struct OnEnableCase {
  const char* value;
  State state;
  float y;  // after the first frame of a quarter second
};

class OnEnableActions : public ::testing::TestWithParam<OnEnableCase> {};

// Loading alone must leave the state unset; the action happens inside the first frame, which also
// already advances the tracks by its 0.25 s.
TEST_P(OnEnableActions, TheFirstLateStepPerformsTheRootsAction) {
  const OnEnableCase& c = GetParam();
  Loaded scene(object("panel", c.value));
  UITransition& panel = scene.root(0);
  EXPECT_EQ(panel.state, kNoState) << "nothing before the first late step";
  scene.world.frame(0.25f);
  EXPECT_EQ(panel.state, c.state) << c.value;
  EXPECT_FLOAT_EQ(anchored(panel).y, c.y) << c.value;
  EXPECT_TRUE(UITransition::m_DoOnNextUpdate.empty());
}

// A quarter second is half of each track. Hide has covered half of -300, so y is -150. Show runs
// its track backwards from 100 to the rest pose, so 50 is left. The skipped variants are at their
// end at once: Hide stays at -300, while Show is already Idle at 0. Plain Show acts only on a
// hidden transition, so here it changes nothing.
INSTANTIATE_TEST_SUITE_P(Table, OnEnableActions,
                         ::testing::Values(OnEnableCase{"None", kNoState, 0}, OnEnableCase{"Hide", State::Hide, -150},
                                           OnEnableCase{"HideAlways", State::Hide, -150},
                                           OnEnableCase{"HideSkipped", State::Hide, -300},
                                           OnEnableCase{"Show", kNoState, 0},  // a new transition is not hidden
                                           OnEnableCase{"ShowAlways", State::Show, 50},
                                           OnEnableCase{"ShowSkipped", State::Idle, 0}),
                         [](const ::testing::TestParamInfo<OnEnableCase>& info) { return std::string(info.param.value); });

// The child asks for ShowAlways while its parent hides, so the two outcomes can be told apart:
// Hide on the child can only have come from the parent.
TEST(UITransitionOnEnable, OnlyRootsAreQueuedAndOneLateStepDrainsThemAll) {
  Loaded scene(object("first", "HideAlways", object("child", "ShowAlways")) + "," + object("second", "ShowAlways"));
  ASSERT_EQ(UITransition::m_DoOnNextUpdate.size(), 2u) << "the child is driven by its parent";
  UITransition& first = scene.root(0);
  UITransition& second = scene.root(1);
  UITransition& child = *first.transform().child(0).sceneObject().getComponent<UITransition>();
  EXPECT_EQ(child.parent(), &first);
  scene.world.frame(0.25f);
  EXPECT_EQ(first.state, State::Hide);
  EXPECT_EQ(child.state, State::Hide) << "reached through its parent, not its own on-enable value";
  EXPECT_EQ(second.state, State::Show);
}

// Each call removes just the entry of its own transition, so one of three is left. Otherwise the
// late step would override a state that was set explicitly after loading.
TEST(UITransitionOnEnable, AnyStateCallBeforeTheLateStepCancelsTheQueuedAction) {
  Loaded scene(object("a", "HideAlways") + "," + object("b", "HideAlways") + "," + object("c", "HideAlways"));
  scene.root(0).Idle();
  scene.root(1).Press(PlayDirection::Forward);
  EXPECT_EQ(UITransition::m_DoOnNextUpdate.size(), 1u);
  scene.world.frame(0.25f);
  EXPECT_EQ(scene.root(0).state, State::Idle);
  EXPECT_EQ(scene.root(1).state, State::Press);
  EXPECT_EQ(scene.root(2).state, State::Hide);
}

// Leaving the queue on deactivation keeps the late step from acting on an inactive object.
// Activating again counts as a fresh start and queues the action once more.
TEST(UITransitionOnEnable, DeactivationLeavesTheQueueAndReactivationJoinsIt) {
  Loaded scene(object("panel", "HideAlways", "", false));
  EXPECT_TRUE(UITransition::m_DoOnNextUpdate.empty()) << "inactive objects are not activated";
  engine::SceneObject& o = *scene.world.roots()[0];
  o.setActive(true);
  EXPECT_EQ(UITransition::m_DoOnNextUpdate.size(), 1u);
  o.setActive(false);
  EXPECT_TRUE(UITransition::m_DoOnNextUpdate.empty());
  o.setActive(true);
  scene.world.frame(0.25f);
  EXPECT_EQ(scene.root(0).state, State::Hide);
}

// The child has a parent transition, so its HideAlways is ignored even when it alone is switched
// on. The queue is empty altogether because a root set to None is not entered either.
TEST(UITransitionOnEnable, AChildActivatedOnItsOwnDoesNotApplyItsValue) {
  Loaded scene(object("panel", "None", object("child", "HideAlways", "", false)));
  engine::SceneObject& childObject = scene.world.roots()[0]->transform().child(0).sceneObject();
  childObject.setActive(true);
  EXPECT_TRUE(UITransition::m_DoOnNextUpdate.empty());
  scene.world.frame(0.25f);
  EXPECT_EQ(childObject.getComponent<UITransition>()->state, kNoState);
}

TEST(UITransitionContent, APresetOnATemplateSuppliesTheTrackListsAndOptionsAreRead) {
  const std::string preset = R"({"name": "PanelPreset", "components": [{"type": "UITransitionPreset",
      "m_TransitionData": {)" +
                             kTrackLists + "}}]}";
  // HideSkipped puts the element at the end of the preset's Hide track within one frame, so y =
  // -300 proves that the tracks are used and not merely counted.
  const std::string scene = R"({"objects": [{"id": "panel", "name": "Panel", "components": [{"type": "UiRect"},
      {"type": "UITransition", "m_StateOnEnable": "HideSkipped", "m_IgnoreHierarchy": true,
       "m_TransitionData": {"m_Preset": "$PanelPreset"},
       "m_ShowStateOption": {"m_AdditionalDelay": 0.25, "m_IgnoreParent": true, "m_SortChildrenBy": "PositionYDesc",
                             "m_ChildDelaySequencial": 0.1},
       "m_HideStateOption": {"m_SortChildrenBy": "Hierarchy"}}]}]})";
  auto content = engine::ContentLibrary::fromText(R"({"startScene": "S"})", {{"S", scene}}, {{"PanelPreset", preset}});
  ASSERT_TRUE(content->validate().empty());
  engine::World world;
  // Loaded has no place for a template, so the world is built by hand here and the shared queue
  // has to be cleared by hand as well.
  UITransition::m_DoOnNextUpdate.clear();
  content->install(world);
  world.loadSceneNow("S");
  UITransition& t = *world.roots()[0]->getComponent<UITransition>();
  EXPECT_TRUE(t.ignoreHierarchy());
  EXPECT_EQ(t.m_ShowStateOption.m_AdditionalDelay, 0.25f);
  EXPECT_TRUE(t.m_ShowStateOption.m_IgnoreParent);
  EXPECT_EQ(t.m_ShowStateOption.m_SortChildrenBy, UITransition::StateOption::SortChildrenBy::PositionYDesc);
  EXPECT_FLOAT_EQ(t.m_ShowStateOption.m_ChildDelaySequencial, 0.1f);
  EXPECT_EQ(t.m_HideStateOption.m_SortChildrenBy, UITransition::StateOption::SortChildrenBy::Hierarchy);
  EXPECT_EQ(t.m_TransitionData.animationDatas().size(), 2u) << "from the preset";
  world.frame(0.25f);
  EXPECT_FLOAT_EQ(anchored(t).y, -300.0f) << "the preset's hide, skipped to its end";
}

TEST(UITransitionContent, BadValuesAreReportedWithTheirField) {
  const std::string scene = R"({"objects": [{"name": "Panel", "components": [{"type": "UITransition",
      "m_StateOnEnable": "Visible", "m_ShowStateOption": {"m_SortChildrenBy": "Random"},
      "m_TransitionData": {"m_AnimationDatas": [{"m_State": "Hover"}]}}]}]})";
  auto content = engine::ContentLibrary::fromText(R"({"startScene": "S"})", {{"S", scene}}, {});
  const auto errors = content->validate();
  ASSERT_EQ(errors.size(), 3u);
  // The messages are joined into one text, so the checks do not depend on the order in which the
  // errors are reported.
  std::string all;
  for (const auto& e : errors) all += e.format() + "\n";
  EXPECT_NE(all.find("m_StateOnEnable: unknown value 'Visible'"), std::string::npos) << all;
  EXPECT_NE(all.find("m_ShowStateOption.m_SortChildrenBy: unknown value 'Random'"), std::string::npos) << all;
  EXPECT_NE(all.find("m_AnimationDatas[0].m_State: unknown value 'Hover' (one of: Show, Idle, Hide, Press, Click)"),
            std::string::npos)
      << all;
}

// A button on a screen canvas, tapped through the UI system's pointer.
struct ScreenButton {
  // Declared before ui, which takes its reference from this stage's world while the members are
  // being initialised.
  TransitionStage stage;
  engine::UiSystem& ui = stage.world.system<engine::UiSystem>();
  UITransition* button = nullptr;

  ScreenButton() {
    engine::SceneObject& canvas = stage.world.createObject("Canvas");
    canvas.addComponent<engine::UiRect>();
    canvas.addComponent<engine::UiCanvas>();
    button = &stage.add("Retry", &canvas, true);
    button->getComponent<engine::UiRect>()->sizeBeyondAnchors = {300, 120};
  }
  // Each sample gets a frame of its own, so the UI system handles one phase before the next one
  // arrives.
  void pointer(engine::PointerPhase phase, engine::Vec2 at) {
    ui.feedPointer(engine::PointerSample{0, at, phase});
    stage.frame();
  }
};

// The release produces a click, which takes over from the press. Click then plays out and the
// button returns to Idle by itself.
TEST(UITransitionPointer, APlainTapPressesThenClicksAndEndsIdle) {
  ScreenButton s;
  s.pointer(engine::PointerPhase::pressed, {540, 960});
  EXPECT_EQ(s.button->state, State::Press);
  s.pointer(engine::PointerPhase::released, {540, 960});
  EXPECT_EQ(s.button->state, State::Click) << "the release itself changes nothing; the click replays";
  s.stage.frames(3);
  EXPECT_EQ(s.button->state, State::Idle);
}

// A release off the button is no click. The state stays Press while its animation runs in reverse,
// and Idle follows only when that has finished, so the direction is what tells a press from its
// undoing.
TEST(UITransitionPointer, AReleaseAwayRunsThePressBack) {
  ScreenButton s;
  s.pointer(engine::PointerPhase::pressed, {540, 960});
  s.pointer(engine::PointerPhase::held, {540, 960});
  s.pointer(engine::PointerPhase::released, {100, 100});
  EXPECT_EQ(s.button->state, State::Press);
  EXPECT_EQ(s.button->helper.playDirection, PlayDirection::Reverse);
  s.stage.frames(3);
  EXPECT_EQ(s.button->state, State::Idle);
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test
