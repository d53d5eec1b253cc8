/*
 * Assembles a windowed game around one session and maps the window onto the game's screen, keeping
 * the feed's fit and the world's screen size in step.
 */
#include "app/window/WindowGame.h"

#include <memory>

#include "app/InputReadout.h"
#include "platform/input/WindowTouchSource.h"

namespace app {

namespace {
std::unique_ptr<engine::WindowTouchSource> touchesFor(const Options& options, engine::WindowTouchSource*& target) {
  auto touches = std::make_unique<engine::WindowTouchSource>();
  // Scripted or replayed input replaces the window's fingers.
  target = options.input.input.empty() && options.input.replay.empty() ? touches.get() : nullptr;
  return touches;
}

InputReadout& addReadout(engine::World& world) {
  auto readout = std::make_unique<InputReadout>();
  InputReadout& r = *readout;
  world.addSystem(std::move(readout));
  return r;
}
}  // namespace

engine::ScreenFit WindowGame::fitInto(int width, int height, bool letterbox) {
  const engine::Vec2 window{static_cast<float>(width), static_cast<float>(height)};
  const engine::ScreenFit fit = engine::fitPortrait(window, letterbox ? world().settings().referenceResolution : window);
  feed_.setFit(fit);
  world().setScreenSize(fit.gameSize());
  return fit;
}

// Initialisation follows declaration order: windowTouches_ becomes null first, touchesFor sets it
// while session_ is built, and feed_ then reads the result.
WindowGame::WindowGame(const Options& options)
    : session_(options, touchesFor(options, windowTouches_)),
      audio_(session_.world(), options.mute),
      feed_(windowTouches_, session_.world(), addReadout(session_.world()), audio_),
      presenter_(session_) {}

}  // namespace app
