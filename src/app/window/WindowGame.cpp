/*
 * Puts together a playable window: the session, its sound, the input feed, the presenter and the
 * stored results. The constructor wires them up, and `fitInto` then gives the feed and the world
 * the same layout before each frame.
 */
#include "app/window/WindowGame.h"

#include <memory>

#include "app/InputReadout.h"
#include "app/overlay/OverlayText.h"
#include "app/result/ResultPanel.h"
#include "platform/input/WindowTouchSource.h"

namespace app {

namespace {
// Makes the touch source for the session and leaves a plain pointer to it in `target`, or null
// when a script or a recording plays, which makes the feed drop fingers.
std::unique_ptr<engine::WindowTouchSource> touchesFor(const Options& options, engine::WindowTouchSource*& target) {
  auto touches = std::make_unique<engine::WindowTouchSource>();
  // Scripted or replayed input replaces the window's fingers.
  target = options.input.input.empty() && options.input.replay.empty() ? touches.get() : nullptr;
  return touches;
}

InputReadout& addReadout(engine::World& world) {
  auto readout = std::make_unique<InputReadout>();
  // The reference is taken before the pointer is moved into the world, which owns the readout from
  // then on.
  InputReadout& r = *readout;
  world.addSystem(std::move(readout));
  return r;
}

void drawPauseScreen(OverlayText& o, const engine::Vec2& screen) {
  o.box({0.0f, 0.0f, screen.x, screen.y}, {0.0f, 0.0f, 0.0f, 0.55f});
  o.text("PAUSED", o.fromMiddle(120.0f), 130.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  o.text("P or Space: play on", o.fromMiddle(-40.0f), 60.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  o.text("Esc: quit", o.fromMiddle(-130.0f), 60.0f, {1.0f, 1.0f, 1.0f, 1.0f});
}
}  // namespace

engine::ScreenFit WindowGame::fitInto(int width, int height, bool letterbox) {
  const engine::Vec2 window{static_cast<float>(width), static_cast<float>(height)};
  // Without the letterbox the window is its own reference size, so no bars are left.
  const engine::ScreenFit fit = engine::fitPortrait(window, letterbox ? world().settings().referenceResolution : window);
  feed_.setFit(fit);
  world().setScreenSize(fit.gameSize());
  return fit;
}

// Members are built in declaration order: `windowTouches_` must stay declared before `session_`,
// whose initializer fills it, and `feed_` after both, since it reads it.
WindowGame::WindowGame(const Options& options, std::unique_ptr<RecordStore> store,
                       std::shared_ptr<engine::ContentLibrary> content)
    : session_(options, touchesFor(options, windowTouches_), std::move(content)),
      audio_(session_.world(), options.mute),
      feed_(windowTouches_, session_.world(), addReadout(session_.world()), audio_),
      presenter_(session_) {
  auto results = std::make_unique<AttemptResults>(std::move(store), &audio_.mixer());
  results_ = results.get();
  session_.world().addSystem(std::move(results));
  // An option given at the start is stored first, so the presenter reads it back from the record
  // on the next line.
  if (options.vibration) results_->setVibration(*options.vibration);
  presenter_.setVibration(results_->record().vibration);
  presenter_.setReduceMotion(options.reduceMotion);
  feed_.onVibrationKey([this] { setVibration(!results_->record().vibration); });
  presenter_.setOverlay([this](OverlayText& overlay) {
    drawResults(*results_, world(), overlay);
    if (pause().held()) drawPauseScreen(overlay, world().screenSize());
  });
}

void WindowGame::setVibration(bool on) {
  results_->setVibration(on);
  presenter_.setVibration(on);
}

}  // namespace app
