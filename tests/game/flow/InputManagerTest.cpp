#include "game/flow/InputManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/scene/TouchFeed.h"
#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps what the hook was handed; the game's own hook does nothing with it.
class WatchedInputManager : public InputManager {
 public:
  void ExecuteAction(engine::SceneObject& touchedObject) override {
    InputManager::ExecuteAction(touchedObject);
    touched.push_back(touchedObject.name());
  }
  std::vector<std::string> touched;
};

// A camera at the origin looking along +z; a box on "Ignore Raycast" in front of a plain box.
struct Touching {
  engine::World world;
  gametest::TouchFeed* feed = nullptr;
  WatchedInputManager* hook = nullptr;

  Touching() {
    world.setScreenSize({1080.0f, 1920.0f});
    auto source = std::make_unique<gametest::TouchFeed>();
    feed = source.get();
    world.system<engine::InputSystem>().setSource(std::move(source));
    world.createObject("Camera").addComponent<engine::Camera>();
    box("Ignored", 5.0f, world.settings().layerByName("Ignore Raycast"));
    box("Target", 10.0f, 0);
    hook = &world.createObject("InputManager").addComponent<WatchedInputManager>();
  }
  void box(const char* name, float z, int layer) {
    engine::SceneObject& o = world.createObject(name);
    o.transform().setPosition({0.0f, 0.0f, z});
    o.setLayer(layer);
    o.addComponent<engine::BoxCollider>().size = engine::Vec3(2.0f);
  }
  void frame() { world.frame(1.0f / 60.0f); }
};

TEST(InputManager, ANewTouchHandsTheObjectUnderItToTheHookThroughIgnoredLayers) {
  Touching t;
  t.feed->tracker.down(0, {540.0f, 960.0f});
  t.frame();
  EXPECT_THAT(t.hook->touched, ElementsAre("Target"));
}

TEST(InputManager, OnlyTheBeganPhaseOfTheFirstTouchCounts) {
  Touching t;
  t.feed->tracker.down(0, {540.0f, 960.0f});
  t.frame();
  t.frame();  // stationary
  t.feed->tracker.move(0, {541.0f, 960.0f});
  t.frame();  // moved
  t.feed->tracker.down(1, {540.0f, 960.0f});
  t.frame();  // a second finger begins, but it is not the first touch
  t.feed->tracker.up(0);
  t.frame();  // ended
  EXPECT_THAT(t.hook->touched, ElementsAre("Target"));
}

TEST(InputManager, ATouchOverNothingHitsNothing) {
  Touching t;
  t.feed->tracker.down(0, {10.0f, 10.0f});
  t.frame();
  EXPECT_THAT(t.hook->touched, IsEmpty());
  EXPECT_EQ(InputManager::Instance(), nullptr) << "nothing assigns the instance";
}

}  // namespace
