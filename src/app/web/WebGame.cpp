#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>

#include "app/web/PageState.h"
#include "platform/services/web/BrowserVibration.h"

namespace app {

double WebGame::nowSeconds() { return emscripten_get_now() / 1000.0; }

WebGame::WebGame(std::unique_ptr<engine::Window> window, const Options& options, WebRun run, std::unique_ptr<RecordStore> store,
                 std::shared_ptr<engine::ContentLibrary> content)
    : window_(std::move(window)),
      game_(options, std::move(store), std::move(content)),
      run_(run),
      plannedFrames_(game_.session().plannedFrames()) {
  engine::vibrateInBrowser(game_.session().services(), [this] { return vibration(); });
  contextGeneration_ = window_->contextGeneration();
  clock_.restart(nowSeconds());
  window_->onVisibilityChange([this](bool visible) { hold(Hold::Hidden, !visible); });
  window_->onContextChange([this](bool available) { hold(Hold::NoPicture, !available); });
}

void WebGame::openSound() {
  soundOpened_ = true;
  std::string error;
  sound_ = engine::openAudioOutput(game_.audio().mixer(), error);
  if (!sound_) emscripten_log(EM_LOG_CONSOLE, "Bumper Rush plays without sound: %s", error.c_str());
}

void WebGame::hold(Hold why, bool on) {
  const unsigned before = holds_;
  holds_ = on ? holds_ | static_cast<unsigned>(why) : holds_ & ~static_cast<unsigned>(why);
  if (before == 0 && holds_ != 0) emscripten_pause_main_loop();
  if (before != 0 && holds_ == 0) {
    clock_.restart(nowSeconds());
    emscripten_resume_main_loop();
  }
}

void WebGame::setPaused(bool paused) {
  if (paused) game_.feed().cancelAll();  // a finger held into the pause is lifted
  hold(Hold::Paused, paused);
}

bool WebGame::toggleMute() {
  game_.audio().toggleMute();
  return game_.audio().mixer().muted();
}

bool WebGame::frame() {
  // Leaves the browser time to draw and to answer between animation frames.
  constexpr double kBatchSeconds = 0.012;
  engine::World& world = game_.world();
  // The page keeps the canvas portrait; a set screen (deterministic runs) is the game's whole.
  const engine::ScreenFit fit = game_.fitInto(window_->width(), window_->height(), !run_.fixedScreen);
  // The first frame waits for neither the sound device nor the sounds (made when first played).
  if (drawn_ && !soundOpened_) openSound();
  else if (drawn_) game_.audio().prepareSound();
  window_->pumpEvents(game_.feed());
  if (sound_) sound_->refill();
  const double start = nowSeconds();
  bool more = true;
  do {
    if (run_.fixedStep) game_.session().step();
    else world.frame(clock_.next(nowSeconds()));
    more = plannedFrames_ <= 0 || ++frames_ < plannedFrames_;
  } while (more && run_.batch && nowSeconds() - start < kBatchSeconds);

  if (!window_->contextLost()) {
    if (contextGeneration_ != window_->contextGeneration()) {
      contextGeneration_ = window_->contextGeneration();
      game_.presenter().recreateRenderer();
    }
    game_.presenter().draw(fit);
    if (!drawn_) {
      drawn_ = true;
      markStartUp("first frame");
      setPageState("running");
    }
  }
  if (!more) finishRun(game_.session(), frames_);
  return more;
}

}  // namespace app
