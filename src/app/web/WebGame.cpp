#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>

#include "app/web/PageState.h"
#include "platform/services/web/BrowserVibration.h"

namespace app {

WebGame::WebGame(std::unique_ptr<engine::Window> window, const Options& options, WebRun run, std::unique_ptr<RecordStore> store,
                 std::shared_ptr<engine::ContentLibrary> content)
    : window_(std::move(window)),
      game_(options, std::move(store), std::move(content)),
      run_(run),
      plannedFrames_(game_.session().plannedFrames()),
      // The page keeps the canvas portrait; a set screen (deterministic runs) is the game's whole.
      step_(game_, *window_, run.fixedStep, !run.fixedScreen) {
  // The sound device opens after the first frame, so the sounds that frame starts are made then.
  game_.audio().mixer().holdMaking();
  engine::vibrateInBrowser(game_.session().services(), [this] { return vibration(); });
  contextGeneration_ = window_->contextGeneration();
  window_->onVisibilityChange([this](bool visible) { hold(Hold::Hidden, !visible); });
  window_->onContextChange([this](bool available) { hold(Hold::NoPicture, !available); });
}

void WebGame::hold(Hold why, bool on) {
  const unsigned before = holds_;
  holds_ = on ? holds_ | static_cast<unsigned>(why) : holds_ & ~static_cast<unsigned>(why);
  if (before == 0 && holds_ != 0) emscripten_pause_main_loop();
  if (before != 0 && holds_ == 0) {
    step_.restartClock();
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
  // The first frame waits for no sound device.
  if (drawn_ && !soundOpened_) {
    soundOpened_ = true;
    step_.openSound();
    if (!step_.soundError().empty())
      emscripten_log(EM_LOG_CONSOLE, "Bumper Rush plays without sound: %s", step_.soundError().c_str());
  }
  // The page holds the loop itself (`hold`): the player's pause and a closed window are the desktop's.
  if (step_.begin() != WindowFrame::Pass::ready) return true;
  const double start = FrameClock::secondsNow();
  bool more = true;
  do {
    step_.advance();
    more = plannedFrames_ <= 0 || ++frames_ < plannedFrames_;
  } while (more && run_.batch && FrameClock::secondsNow() - start < kBatchSeconds);

  if (!window_->contextLost()) {
    if (contextGeneration_ != window_->contextGeneration()) {
      contextGeneration_ = window_->contextGeneration();
      game_.presenter().recreateRenderer();
    }
    step_.draw();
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
