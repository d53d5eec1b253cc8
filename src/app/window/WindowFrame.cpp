/*
 * Splits a frame into steps for an outer loop: `begin` handles layout, events and sound, then
 * `advance` and `draw` follow when it answers `ready`. The clock starts at construction and again
 * after a pause.
 */
#include "app/window/WindowFrame.h"

#include "app/window/WindowGame.h"
#include "platform/window/Window.h"

namespace app {

WindowFrame::WindowFrame(WindowGame& game, engine::Window& window, bool fixedStep, bool letterbox)
    : game_(game), window_(window), fixedStep_(fixedStep), letterbox_(letterbox) {
  clock_.restart(now_());
}

void WindowFrame::openSound() {
  game_.audio().mixer().makeHeldClips();  // the device mixes from now on
  sound_ = engine::openAudioOutput(game_.audio().mixer(), soundError_);
}

WindowFrame::Pass WindowFrame::begin() {
  // Skipped until the first `advance`, so the first frame does not wait for a sound to be made.
  if (advanced_) game_.audio().prepareSound();
  fit_ = game_.fitInto(window_.width(), window_.height(), letterbox_);
  const bool wasHeld = game_.pause().held();
  if (!window_.pumpEvents(game_.feed()) || game_.pause().quitAsked()) return Pass::closed;
  if (game_.pause().held()) return Pass::held;
  // This `begin` saw the pause end, so the step that follows counts from here.
  if (wasHeld) restartClock();
  if (sound_) sound_->refill();
  return Pass::ready;
}

void WindowFrame::advance() {
  advanced_ = true;
  if (fixedStep_) game_.session().step();
  else game_.world().frame(clock_.next(now_()));
}

void WindowFrame::draw() { game_.presenter().draw(fit_); }

void WindowFrame::restartClock() { clock_.restart(now_()); }

}  // namespace app
