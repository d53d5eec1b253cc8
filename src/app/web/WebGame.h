#pragma once
#include <cstdint>
#include <memory>

#include "app/window/WindowFrame.h"
#include "app/window/WindowGame.h"
#include "platform/window/Window.h"

namespace app {

// How the page runs the game, beyond the command-line options.
struct WebRun {
  bool fixedStep = false;    // frames of the options' step instead of the browser's clock
  bool fixedScreen = false;  // the options' screen size instead of the canvas's
  // Nothing of the real world reaches the game (a fixed step and scripted input): frames run
  // back to back for a while in each animation frame and the last one is drawn.
  bool batch = false;
};

// Why the game is held: the frame loop stops while any reason stands, and when the last one
// goes the clock restarts, so no time passes in the game meanwhile.
enum class Hold : unsigned {
  Hidden = 1,     // a background tab or a locked phone
  NoPicture = 2,  // the WebGL context is lost: nothing the player could see would be drawn
  Sideways = 4,   // a phone held sideways, asked to be turned upright
  Paused = 8,     // the player pressed the pause button
};

// The game in the page, one frame per animation frame of the browser. A hidden page, a lost WebGL
// context and a phone held sideways hold the game where it is; once the context is back the
// renderer is made anew.
class WebGame {
 public:
  // Throws like Session.
  // The record is kept in `store` (none: for this run only); `content` as Session takes it.
  WebGame(std::unique_ptr<engine::Window> window, const Options& options, WebRun run, std::unique_ptr<RecordStore> store,
          std::shared_ptr<engine::ContentLibrary> content);

  // One animation frame. False once a set number of frames has run: the loop stops.
  bool frame();
  // The page's speaker button; true when the game is now muted.
  bool toggleMute();
  void hold(Hold why, bool on);
  // The page's pause button: holds the loop as a hidden page does, until the player goes on.
  void setPaused(bool paused);
  // The page's vibration switch, kept with the record.
  void setVibration(bool on) { game_.setVibration(on); }
  bool vibration() { return game_.results().record().vibration; }

 private:
  std::unique_ptr<engine::Window> window_;
  WindowGame game_;
  WebRun run_;
  std::int64_t plannedFrames_;
  WindowFrame step_;
  std::int64_t frames_ = 0;
  int contextGeneration_ = 0;
  unsigned holds_ = 0;
  bool drawn_ = false;
  bool soundOpened_ = false;
};

}  // namespace app
