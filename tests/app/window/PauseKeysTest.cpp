#include <gtest/gtest.h>

#include "app/InputReadout.h"
#include "app/sound/GameAudio.h"
#include "app/window/WindowFeed.h"
#include "platform/core/World.h"
#include "platform/input/WindowTouchSource.h"

namespace app {
namespace {

#if BR_HAVE_DESKTOP || BR_HAVE_WEB
// While paused the window's fingers reach nothing, and a finger held into the pause is lifted.
TEST(PauseKeys, AFingerHeldIntoThePauseIsLiftedAndNoneGoesDownWhilePaused) {
  engine::World world;
  GameAudio audio(world, true);
  InputReadout readout;
  engine::WindowTouchSource touches;
  WindowFeed feed(&touches, world, readout, audio);
  feed.fingerDown(0, {10, 10});
  ASSERT_TRUE(touches.isDown(0));
  feed.keyPressed(engine::Key::P);
  EXPECT_TRUE(feed.pause().held());
  EXPECT_FALSE(touches.isDown(0));
  feed.fingerDown(1, {20, 20});
  feed.fingerMove(1, {30, 30});
  EXPECT_FALSE(touches.isDown(1));
  feed.keyPressed(engine::Key::Space);
  EXPECT_FALSE(feed.pause().held());
  feed.fingerDown(1, {20, 20});
  EXPECT_TRUE(touches.isDown(1));
  // A run of a set length pauses only by a key.
  feed.pauseOnFocusLoss(false);
  feed.focusLost();
  EXPECT_FALSE(feed.pause().held());
  feed.keyPressed(engine::Key::M);  // other keys leave the pause
  feed.keyPressed(engine::Key::Other);
  EXPECT_FALSE(feed.pause().held());
  EXPECT_FALSE(feed.pause().quitAsked());
}

TEST(PauseKeys, VAndOnlyVSwitchesTheVibration) {
  engine::World world;
  GameAudio audio(world, true);
  InputReadout readout;
  WindowFeed feed(nullptr, world, readout, audio);
  int switched = 0;
  feed.onVibrationKey([&] { ++switched; });
  for (engine::Key key : {engine::Key::M, engine::Key::P, engine::Key::P, engine::Key::Other, engine::Key::F1, engine::Key::F1})
    feed.keyPressed(key);
  EXPECT_EQ(switched, 0);
  feed.keyPressed(engine::Key::V);
  EXPECT_EQ(switched, 1);
}
#endif

}  // namespace
}  // namespace app
