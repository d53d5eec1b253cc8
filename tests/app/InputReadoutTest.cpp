/*
 * Drives the InputReadout system through small JSON scenes and checks which text the
 * InputController writes its readout into. Toggling sets or clears the controller's positionInfo
 * and shows or hides the text, and the controller fills the text when a frame runs. The tests
 * therefore toggle, run a frame and only then read the text.
 */
#include "app/InputReadout.h"

#include <gtest/gtest.h>

#include <string>

#include "game/input/InputController.h"
#include "platform/content/ContentWorld.h"
#include "platform/ui/UiText.h"

namespace app {
namespace {

// A scene with the input component, with or without a readout text of its own.
std::string readoutScene(bool authoredText) {
  // The Hud text is in both scenes; only the controller's reference to it differs, by the id
  // "text" or null.
  const std::string textRef = authoredText ? R"("@text")" : "null";
  return R"({"objects": [
      {"name": "Input", "components": [{"type": "InputController", "positionInfo": )" +
         textRef + R"(}]},
      {"name": "Hud", "components": [{"type": "UiRect"}, {"type": "UiCanvas"}], "children": [
        {"id": "text", "name": "Readout", "active": false, "components": [{"type": "UiRect"}, {"type": "UiText"}]}]}]})";
}

struct ReadoutScene : engine::test::ContentWorld {
  explicit ReadoutScene(bool authoredText) : ContentWorld({{"Play", readoutScene(authoredText)}}) {
    auto system = std::make_unique<InputReadout>();
    // Taken before the world becomes the owner in the next line; this pointer does not keep the
    // system alive.
    readout = system.get();
    world.addSystem(std::move(system));
    load("Play");
  }
  // Looked up on every call because a reload replaces the controller.
  InputController& controller() const { return get<InputController>("Input"); }
  void frame() { world.frame(1.0f / 60.0f); }

  InputReadout* readout = nullptr;
};

TEST(InputReadout, ShowsTheScenesOwnTextAndHidesItAgain) {
  ReadoutScene scene(true);
  // Kept from before the toggling, since hiding clears positionInfo while the text object lives
  // on.
  engine::UiText* text = scene.controller().positionInfo.get();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->sceneObject().activeWithParents()) << "authored hidden";

  ASSERT_TRUE(scene.readout->toggle(scene.world));
  EXPECT_TRUE(scene.readout->shown());
  EXPECT_TRUE(text->sceneObject().activeWithParents());
  scene.frame();
  EXPECT_EQ(text->text, "tap: up") << "the controller writes into it";

  scene.readout->toggle(scene.world);
  EXPECT_FALSE(text->sceneObject().activeWithParents());
  EXPECT_FALSE(scene.controller().positionInfo) << "hidden, the controller builds no readout";
}

TEST(InputReadout, MakesAnOverlayWhenTheSceneHasNoTextAndKeepsTheChoiceAcrossReloads) {
  ReadoutScene scene(false);
  EXPECT_FALSE(scene.controller().positionInfo);
  ASSERT_TRUE(scene.readout->toggle(scene.world));
  engine::UiText* overlay = scene.controller().positionInfo.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->sceneObject().activeWithParents());
  scene.frame();
  EXPECT_EQ(overlay->text, "tap: up");

  // A retry reloads the scene: the fresh controller gets a readout too.
  scene.world.loadScene("Play");
  // No toggle follows the reload, so the system itself has to serve the new controller during this
  // frame.
  scene.frame();
  engine::UiText* again = scene.controller().positionInfo.get();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->sceneObject().activeWithParents());

  scene.readout->toggle(scene.world);
  EXPECT_FALSE(scene.controller().positionInfo);
  EXPECT_FALSE(again->sceneObject().activeWithParents());
}

TEST(InputReadout, ASceneWithoutInputHasNothingToShow) {
  engine::test::ContentWorld empty({{"Empty", engine::test::sceneOf(R"({"name": "A"})")}});
  empty.load("Empty");
  // This readout is not added to the world; toggle() gets the world as its argument, and without a
  // controller there it must return false and stay off.
  InputReadout readout;
  EXPECT_FALSE(readout.toggle(empty.world));
  EXPECT_FALSE(readout.shown());
}

}  // namespace
}  // namespace app
