/*
 * Follows touches from a source to game code: world.frame brings in the source's touches for that
 * frame, and components read them through the static Input functions. Since Input is reached
 * without a world, the tests also check what it answers with no system, with no source and after a
 * world is destroyed. The source has to be set before the frame that should show its touches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ReplayTouchSource.h"
#include "platform/input/ScriptTouchSource.h"

namespace engine {
namespace {

// Reads the touch list the way game code does, in its per-frame step.
class TouchWatcher : public Component {
  ENGINE_COMPONENT(TouchWatcher, 0)
 public:
  struct Seen {
    int count;
    TouchPhase firstPhase;
    Vec2 firstPosition;
    int width;
  };
  void onFrame() override {
    // touch(0) throws on an empty list, so a frame without touches stores Cancelled and (-1, -1)
    // instead of asking for one.
    seen.push_back({Input::touchCount(), Input::touchCount() ? Input::touch(0).phase : TouchPhase::Cancelled,
                    Input::touchCount() ? Input::touch(0).position : Vec2(-1.0f), Input::screenWidth()});
  }
  std::vector<Seen> seen;
};

TEST(InputSystem, GameCodeSeesTheScriptTouchesOfItsFrame) {
  World world;
  world.setScreenSize(Vec2(800, 600));
  auto& input = world.system<InputSystem>();
  input.setSource(std::make_unique<ScriptTouchSource>(TouchScript::parse("0.05 down 10 20\n0.1 move 30 20\n0.15 up\n", "test")));
  auto& watcher = world.createObject("watcher").addComponent<TouchWatcher>();

  for (int f = 0; f < 12; ++f) world.frame(1.0f / 60.0f);

  // Frame f runs at unscaled time (f + 1) / 60: down lands on frame 2, move on 5, up on 8.
  ASSERT_EQ(watcher.seen.size(), 12u);
  // The up lands on frame 8, at 9/60 = 0.15 s, yet the finger is still counted there, with phase
  // Ended; it leaves the list on frame 9.
  const std::vector<int> counts{0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  for (size_t f = 0; f < counts.size(); ++f) {
    EXPECT_EQ(watcher.seen[f].count, counts[f]) << f;
    EXPECT_EQ(watcher.seen[f].width, 800) << f;
  }
  EXPECT_EQ(watcher.seen[2].firstPhase, TouchPhase::Began);
  EXPECT_EQ(watcher.seen[2].firstPosition, Vec2(10, 20));
  // No script event falls on this frame, but a finger that is held stays in the list as
  // Stationary.
  EXPECT_EQ(watcher.seen[3].firstPhase, TouchPhase::Stationary);
  EXPECT_EQ(watcher.seen[5].firstPhase, TouchPhase::Moved);
  EXPECT_EQ(watcher.seen[5].firstPosition, Vec2(30, 20));
  EXPECT_EQ(watcher.seen[8].firstPhase, TouchPhase::Ended);
  EXPECT_EQ(Input::screenHeight(), 600);
}

TEST(InputSystem, WithoutASourceOrSystemThereAreNoTouchesOnTheDefaultScreen) {
  {
    World world;
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::touches().empty());
    world.system<InputSystem>();
    world.frame(1.0f / 60.0f);
    // A system with no source yields an empty list and leaves the default screen of 1080 by 1920
    // in place.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::screenWidth(), 1080);
    EXPECT_EQ(Input::screenHeight(), 1920);
  }
  // The world and its system are gone by now, so Input must have let go of their list.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSystem, ATouchOutsideTheListIsAnErrorNotAWildRead) {
  World world;
  world.system<InputSystem>();
  world.frame(1.0f / 60.0f);
  // With no touches even index 0 is past the end; -1 checks the lower bound.
  EXPECT_THROW(Input::touch(0), std::out_of_range);
  EXPECT_THROW(Input::touch(-1), std::out_of_range);
}

TEST(InputSystem, AReplayOfAnotherScreenResizesTheWorld) {
  World world;
  world.system<InputSystem>().setSource(std::make_unique<ReplayTouchSource>(
      TouchRecording::parse("bumper-rush touches 1\nscreen 720 1280\nframe 0 0 1\n0 began 360 640 0 0\n", "run.touches")));
  world.frame(1.0f / 60.0f);
  // Recorded positions are pixels of the recorded screen, so the world takes over that size for
  // them to land in the same place.
  EXPECT_EQ(world.screenSize(), Vec2(720, 1280));
  EXPECT_EQ(Input::screenWidth(), 720);
  EXPECT_EQ(Input::touchList().screenHeight, 1280);
  EXPECT_EQ(Input::touch(0).position, Vec2(360, 640));
}

}  // namespace
}  // namespace engine
