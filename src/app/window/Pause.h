#pragma once

namespace app {

// The player's pause. While it holds, the loop runs no frames, as while the window is hidden:
// the game never sees it. P or Space toggle it (the page's button holds the page's own loop
// instead); losing the window's focus holds it; Esc holds it first and quits from it.
class Pause {
 public:
  bool held() const { return held_; }
  bool quitAsked() const { return quit_; }
  void toggle() { held_ = !held_; }
  void hold() { held_ = true; }
  void escape() {
    if (held_) quit_ = true;
    held_ = true;
  }

 private:
  bool held_ = false;
  bool quit_ = false;
};

}  // namespace app
