/*
 * Feeds key presses straight into a WindowFeed and reads the mixer's mute flag after them: M flips
 * it both ways, starting from muted, while Escape and an unnamed key leave it as it was.
 */
#include <gtest/gtest.h>

#include "app/InputReadout.h"
#include "app/sound/GameAudio.h"
#include "app/window/WindowFeed.h"
#include "platform/core/World.h"

namespace app {
namespace {

#if BR_HAVE_DESKTOP || BR_HAVE_WEB
TEST(MuteKey, MTogglesTheSoundAndOtherKeysLeaveIt) {
  engine::World world;
  GameAudio audio(world, true);  // --mute
  InputReadout readout;
  WindowFeed feed(nullptr, world, readout, audio);
  EXPECT_TRUE(audio.mixer().muted());
  feed.keyPressed(engine::Key::M);
  EXPECT_FALSE(audio.mixer().muted());
  feed.keyPressed(engine::Key::Other);
  feed.keyPressed(engine::Key::Escape);
  EXPECT_FALSE(audio.mixer().muted());
  feed.keyPressed(engine::Key::M);
  EXPECT_TRUE(audio.mixer().muted());
}
#endif

}  // namespace
}  // namespace app
