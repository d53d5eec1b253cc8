/*
 * Runs the start of a desktop frame: lay the game out, pump the window's events, then either step
 * the world or draw the paused picture. The caller draws after a pass that ran, while a held pass
 * draws and swaps by itself.
 */
#include "app/window/PlayLoop.h"

#include <chrono>
#include <thread>

#include "app/window/WindowGame.h"
#include "platform/window/Window.h"

namespace app {

double PlayLoop::secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PlayLoop::PlayLoop(WindowGame& game, engine::Window& window, bool fixedStep)
    : game_(game), window_(window), fixedStep_(fixedStep) {
  clock_.restart(secondsNow());
  window_.onVisibilityChange([this](bool visible) {
    if (visible) clock_.restart(secondsNow());
  });
}

PlayLoop::Pass PlayLoop::pass() {
  fit_ = game_.fitInto(window_.width(), window_.height());
  const bool wasHeld = game_.pause().held();
  if (!window_.pumpEvents(game_.feed()) || game_.pause().quitAsked()) return Pass::quit;
  if (game_.pause().held()) {
    game_.presenter().draw(fit_);
    window_.swap();
    std::this_thread::sleep_for(std::chrono::milliseconds(8));  // a held window needs no more
    return Pass::held;
  }
  // `wasHeld` was read before the events, so this is the pass whose events ended the pause.
  // Without the restart a 10 s pause would become a 10 s step.
  if (wasHeld) clock_.restart(secondsNow());
  if (fixedStep_) game_.session().step();
  else game_.world().frame(clock_.next(secondsNow()));
  return Pass::ran;
}

}  // namespace app
