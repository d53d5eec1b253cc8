#pragma once
#include <memory>

#include "app/Session.h"
#include "app/result/AttemptResults.h"
#include "app/sound/GameAudio.h"
#include "app/window/FramePresenter.h"
#include "app/window/WindowFeed.h"

namespace app {

// A session played in a window, shared by the desktop and the web loops: the window's fingers
// feed the game unless a script or a recording plays instead, F1 or I shows the input readout,
// the presenter draws each frame and the audio's mixer waits for the sound output
// (`WindowFrame` opens it).
// The attempts' results are kept in `store` (none: for this run only) and drawn over the game
// with the pause screen. Needs a current GL ES 3 context.
class WindowGame {
 public:
  // Throws like Session; `content` as Session takes it.
  explicit WindowGame(const Options& options, std::unique_ptr<RecordStore> store = nullptr,
                      std::shared_ptr<engine::ContentLibrary> content = nullptr);

  Session& session() { return session_; }
  engine::World& world() { return session_.world(); }
  WindowFeed& feed() { return feed_; }
  FramePresenter& presenter() { return presenter_; }
  GameAudio& audio() { return audio_; }
  AttemptResults& results() { return *results_; }
  Pause& pause() { return feed_.pause(); }
  // The page's vibration switch and V: on or off, kept with the record.
  void setVibration(bool on);

  // Lays the game out in a window of this size, before a frame: the portrait game's part of it
  // (the full height, bars at the sides of a wider window) becomes the game's screen, and the
  // window's fingers are mapped into it. Without `letterbox` the whole window is the screen.
  engine::ScreenFit fitInto(int width, int height, bool letterbox = true);

 private:
  engine::WindowTouchSource* windowTouches_ = nullptr;  // owned by the session's input system
  Session session_;
  GameAudio audio_;
  WindowFeed feed_;
  FramePresenter presenter_;
  AttemptResults* results_ = nullptr;  // owned by the world
};

}  // namespace app
