/*
 * Routes the window's input: fingers go to the touch source in game pixels, keys to the readout,
 * the sound, the vibration and the pause. Beginning a pause also cancels the fingers already down.
 */
#include "app/window/WindowFeed.h"

#include "app/InputReadout.h"
#include "app/sound/GameAudio.h"
#include "platform/input/WindowTouchSource.h"

namespace app {

void WindowFeed::fingerDown(int finger, engine::Vec2 p) {
  if (touches_ && !pause_.held()) touches_->fingerDown(finger, fit_.toGame(p));
}

void WindowFeed::fingerMove(int finger, engine::Vec2 p) {
  if (touches_ && !pause_.held()) touches_->fingerMove(finger, fit_.toGame(p));
}

void WindowFeed::fingerUp(int finger) {
  // Passed on even during a pause, unlike a press or a move, so a lift is not lost.
  if (touches_) touches_->fingerUp(finger);
}

void WindowFeed::cancelAll() {
  if (touches_) touches_->cancelAll();
}

void WindowFeed::keyPressed(engine::Key key) {
  if (key == engine::Key::F1 || key == engine::Key::I) readout_.toggle(world_);
  if (key == engine::Key::M) audio_.toggleMute();
  if (key == engine::Key::V && vibrationKey_) vibrationKey_();
  // Read before the keys act, so the cancel below runs when a pause begins, not when it ends or is
  // already held.
  const bool wasHeld = pause_.held();
  if (key == engine::Key::P || key == engine::Key::Space) pause_.toggle();
  if (key == engine::Key::Escape) pause_.escape();
  if (pause_.held() && !wasHeld) cancelAll();  // a finger held into the pause is lifted
}

void WindowFeed::focusLost() {
  if (pauseOnFocusLoss_) pause_.hold();
  cancelAll();
}

}  // namespace app
