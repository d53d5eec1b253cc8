#pragma once
#include <cstdint>

#include "app/window/FrameClock.h"
#include "platform/render/ScreenFit.h"

namespace engine {
class Window;
}

namespace app {

class WindowGame;

// The start of each pass of the desktop's frame loop: the window's events, then either a frame
// of the game (at the fixed step, or on the real clock) or, while the player's pause holds, the
// frozen picture under the pause screen and no frame at all. A pause or a hidden window is never
// played as one long frame afterwards.
class PlayLoop {
 public:
  enum class Pass { quit, held, ran };

  PlayLoop(WindowGame& game, engine::Window& window, bool fixedStep);
  // Runs one pass. After `ran` the caller draws the frame if it wants it.
  Pass pass();
  const engine::ScreenFit& fit() const { return fit_; }

 private:
  static double secondsNow();

  WindowGame& game_;
  engine::Window& window_;
  bool fixedStep_;
  FrameClock clock_;
  engine::ScreenFit fit_;
};

}  // namespace app
