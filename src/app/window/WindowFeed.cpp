/*
 * Forwards window fingers to the touch source, converting down and move positions with the latest
 * fit, and turns key presses into toggles. Without a touch source finger events are dropped, while
 * the keys still work.
 */
#include "app/window/WindowFeed.h"

#include "app/InputReadout.h"
#include "app/sound/GameAudio.h"
#include "platform/input/WindowTouchSource.h"

namespace app {

void WindowFeed::fingerDown(int finger, engine::Vec2 p) {
  if (touches_) touches_->fingerDown(finger, fit_.toGame(p));
}

void WindowFeed::fingerMove(int finger, engine::Vec2 p) {
  if (touches_) touches_->fingerMove(finger, fit_.toGame(p));
}

void WindowFeed::fingerUp(int finger) {
  if (touches_) touches_->fingerUp(finger);
}

void WindowFeed::cancelAll() {
  if (touches_) touches_->cancelAll();
}

void WindowFeed::keyPressed(engine::Key key) {
  if (key == engine::Key::F1 || key == engine::Key::I) readout_.toggle(world_);
  if (key == engine::Key::M) audio_.toggleMute();
}

}  // namespace app
