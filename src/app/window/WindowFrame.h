#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/window/FrameClock.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/ScreenFit.h"

namespace engine {
class Window;
}

namespace app {

class WindowGame;

// One frame of the game in a window, the same on the desktop and in the page: the game laid out
// in the window as it is now, the window's events handed to it, the sound topped up, the world
// advanced (at the fixed step, or by the real time since the last frame) and drawn. The loops
// around it decide only who calls it and what holds it. The clock restarts after the pause, and
// after a loop's own holds when it says so, so time held is never played as one long frame.
class WindowFrame {
 public:
  enum class Pass { closed, held, ready };

  // Without `letterbox` the whole window is the game's screen. The sound waits for `openSound`.
  WindowFrame(WindowGame& game, engine::Window& window, bool fixedStep, bool letterbox = true);

  // Makes the sounds asked for while the mixer held making, then opens the sound output;
  // `soundError` says why there is none. The page opens it once the first frame shows, so the
  // first frame waits for no sound device and no sound.
  void openSound();

  // Lays the game out, hands it the window's events and, unless the player's pause holds, tops
  // up the sound (and, after the first frame, makes one of the sounds not made yet, which would
  // otherwise hold up the frame that first plays it): `ready` for `advance`; `held` while the pause holds (no frame runs);
  // `closed` once the window was closed or Esc quit from the pause.
  Pass begin();
  // One frame of the game.
  void advance();
  // The game as it is now, into its part of the window.
  void draw();
  // The next frame counts its time from now.
  void restartClock();
  // Reads the time in seconds from `now` instead of the real clock (tests that set the time).
  void readTimeFrom(std::function<double()> now) {
    now_ = std::move(now);
    restartClock();
  }
  const std::string& soundError() const { return soundError_; }

 private:
  WindowGame& game_;
  engine::Window& window_;
  bool fixedStep_;
  bool letterbox_;
  bool advanced_ = false;
  FrameClock clock_;
  std::function<double()> now_ = FrameClock::secondsNow;
  engine::ScreenFit fit_;
  std::string soundError_;
  std::unique_ptr<engine::AudioOutput> sound_;  // none without an audio device
};

}  // namespace app
