/*
 * Checks two things about UI components: that a button runs its calls in the right order and only
 * when usable, and that scene text fills in component fields. The fixture puts a button and a
 * counting component on one object and lets the scene-wired call and the code listener append to
 * one string, so both order and number of clicks can be read from it. Those tests call the
 * button's handlers directly, without a canvas or a frame. The scene tests parse JSON through the
 * content library and validate it; the first also installs it, loads the scene and reads the
 * components back by child index.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace engine {

// Target of scene-wired button calls.
class UiTestClickCounter : public Component {
  ENGINE_COMPONENT(UiTestClickCounter, 0)

 public:
  int count = 0;
  // Stays null on a counter created from scene text, which is why countClick tests it before
  // writing and the count works without it.
  std::string* order = nullptr;
  void countClick() {
    ++count;
    if (order) *order += "scene ";
  }
};

}  // namespace engine

// Ties the string "countClick" to the member function. Both the action in SetUp and the "onClick"
// entry in the scene text name the method by that string, so renaming it means changing all of
// them.
ENGINE_REGISTER_COMPONENT(engine::UiTestClickCounter, [](engine::Fields<engine::UiTestClickCounter>& f) {
  f.method("countClick", &engine::UiTestClickCounter::countClick);
})

namespace engine {
namespace {

struct ButtonTest : ::testing::Test {
  // Must stay the first member: the references below are bound, in declaration order, to things
  // created inside this world.
  World world;
  SceneObject& object = world.createObject("Retry");
  Button& button = object.addComponent<Button>();
  UiTestClickCounter& counter = object.addComponent<UiTestClickCounter>();
  std::string order;

  void SetUp() override {
    counter.order = &order;
    // The same kind of call that "onClick" describes in scene text, built by hand: a target
    // component and a method name.
    button.onClick.actions.push_back({Ref<Component>(counter), "countClick"});
    button.clicked.add([this] { order += "code "; });
  }
};

TEST_F(ButtonTest, AClickRunsTheSceneCallsThenTheCodeListeners) {
  button.onPointerClick(PointerEvent{});
  EXPECT_EQ(order, "scene code ");
  // The string is not cleared after the first click, so the next expectation holds both clicks.
  button.onSubmit(PointerEvent{});
  EXPECT_EQ(order, "scene code scene code ") << "submit clicks too";
}

TEST_F(ButtonTest, NothingHappensWhileItCannotBeUsed) {
  struct Case {
    const char* name;
    // Each row switches off one condition and leaves the other two on, showing that each one
    // blocks the button by itself.
    bool interactable, enabled, active;
  } cases[] = {{"not interactable", false, true, true}, {"disabled", true, false, true}, {"inactive", true, true, false}};
  for (const auto& c : cases) {
    button.interactable = c.interactable;
    button.setEnabled(c.enabled);
    object.setActive(c.active);
    // Tries both ways in, the direct press and the pointer click, since either could skip the
    // check.
    button.press();
    button.onPointerClick(PointerEvent{});
    EXPECT_EQ(order, "") << c.name;
    EXPECT_EQ(counter.count, 0) << c.name;
  }
  // The last row left the object inactive, so everything is switched back on. The press that
  // follows shows the wiring worked all along and the silence above came from the conditions.
  button.interactable = true;
  button.setEnabled(true);
  object.setActive(true);
  button.press();
  EXPECT_EQ(order, "scene code ");
}

TEST_F(ButtonTest, IsPressedBetweenDownAndUpOnlyWhenUsable) {
  button.onPointerDown(PointerEvent{});
  EXPECT_TRUE(button.isPressed());
  button.onPointerUp(PointerEvent{});
  EXPECT_FALSE(button.isPressed());
  // The release above has already cleared the pressed state, so the last check sees only what this
  // second press does.
  button.interactable = false;
  button.onPointerDown(PointerEvent{});
  EXPECT_FALSE(button.isPressed());
}

TEST(UiSceneData, EveryUiComponentReadsItsFields) {
  const std::string scene = R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "UiRect"}, {"type": "UiCanvas"}],
     "children": [
      {"id": "panel", "name": "Panel", "components": [
        {"type": "UiRect", "anchorLowerLeft": [0, 0], "anchorUpperRight": [1, 0.5], "pivot": [0.5, 0],
         "offsetFromAnchors": [1, 2, 3], "sizeBeyondAnchors": [-10, 20], "pointerTarget": false},
        {"type": "UiGroup", "alpha": 0.25},
        {"type": "UiImage", "color": "#FF000080"}],
       "children": [
        {"id": "label", "name": "Label", "components": [
          {"type": "UiRect"},
          {"type": "UiText", "text": "LEVEL1", "color": [1, 0, 1, 1], "fontSize": 64,
           "horizontalAlignment": "center", "verticalAlignment": "bottom", "lineSpacing": 1.5, "wordWrap": true}]},
        {"id": "retry", "name": "Retry", "components": [
          {"type": "UiRect"}, {"type": "UiTestClickCounter"},
          {"type": "Button", "interactable": false,
           "onClick": [{"target": "@retry", "component": "UiTestClickCounter", "method": "countClick"}]}]},
        {"id": "toggle", "name": "Toggle", "components": [{"type": "UiRect"}, {"type": "Selectable", "interactable": false}]}
       ]}]}]})";
  auto library = ContentLibrary::fromText(R"({"startScene": "Menu"})", {{"Menu", scene}}, {});
  EXPECT_TRUE(library->validate().empty());
  World world;
  library->install(world);
  world.loadSceneNow("Menu");
  // An assertion rather than an expectation, because the next line indexes the first root.
  ASSERT_EQ(world.roots().size(), 1u);
  // Children keep the order of the scene text: the panel is child 0 of the canvas, and within the
  // panel the label is 0, retry 1 and toggle 2.
  SceneObject& panel = world.roots()[0]->transform().child(0).sceneObject();
  const UiRect& rect = *panel.getComponent<UiRect>();
  EXPECT_EQ(rect.anchorLowerLeft, Vec2(0, 0));
  EXPECT_EQ(rect.anchorUpperRight, Vec2(1, 0.5f));
  EXPECT_EQ(rect.pivot, Vec2(0.5f, 0));
  EXPECT_EQ(rect.offsetFromAnchors, Vec3(1, 2, 3));
  EXPECT_EQ(rect.sizeBeyondAnchors, Vec2(-10, 20));
  EXPECT_FALSE(rect.pointerTarget);
  EXPECT_EQ(panel.getComponent<UiGroup>()->alpha, 0.25f);
  // The last hex pair of "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about 0.502, which a
  // float cannot hold exactly, hence the tolerance.
  EXPECT_NEAR(panel.getComponent<UiImage>()->color.a, 128.0f / 255.0f, 1e-6f);
  const UiText& text = *panel.transform().child(0).sceneObject().getComponent<UiText>();
  EXPECT_EQ(text.text, "LEVEL1");
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(text.color, (Color{1, 0, 1, 1}));
  EXPECT_EQ(text.fontSize, 64.0f);
  EXPECT_EQ(text.horizontalAlignment, HorizontalAlignment::center);
  EXPECT_EQ(text.verticalAlignment, VerticalAlignment::bottom);
  EXPECT_EQ(text.lineSpacing, 1.5f);
  EXPECT_TRUE(text.wordWrap);
  SceneObject& retry = panel.transform().child(1).sceneObject();
  Button& button = *retry.getComponent<Button>();
  EXPECT_FALSE(button.interactable);
  // The scene loaded the button as not interactable, so it has to be switched on before a press
  // can reach the wired counter.
  button.interactable = true;
  button.press();
  EXPECT_EQ(retry.getComponent<UiTestClickCounter>()->count, 1) << "the wired call reaches its target";
  EXPECT_FALSE(panel.transform().child(2).sceneObject().getComponent<Selectable>()->interactable);
}

TEST(UiSceneData, BadValuesAreReportedWithTheirField) {
  const std::string scene = R"({"objects": [{"name": "Label", "components": [
    {"type": "UiText", "horizontalAlignment": "middle"},
    {"type": "UiRect", "offsetFromAnchors": [1, 2]}]}]})";
  auto library = ContentLibrary::fromText(R"({"startScene": "Bad"})", {{"Bad", scene}}, {});
  const auto errors = library->validate();
  // Both mistakes must come out of one validation, one from each component, in the order they are
  // written. Stopping here on a wrong count also protects the indexing below.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].format().find("unknown value 'middle' (one of: left, center, right)"), std::string::npos)
      << errors[0].format();
  EXPECT_NE(errors[1].format().find("offsetFromAnchors"), std::string::npos) << errors[1].format();
}

}  // namespace
}  // namespace engine
