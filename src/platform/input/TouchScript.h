#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

// A touch script: what the fingers do over time, for headless runs and tests. One line each:
//
//   T down X Y      finger touches the screen at pixel (X, Y), origin bottom left
//   T move X Y      finger moves to (X, Y)
//   T up            finger lifts
//
// T is in seconds of unscaled time since start. A finger token `fN` (N from 0 to 15, default f0)
// may stand first on the line or right after T: `f1 0.5 down 10 20` and `0.5 f1 down 10 20` are
// the same. `#` starts a comment; blank lines are skipped. Times never go back. A finger goes down
// before it moves or lifts, and lifts before it goes down again. Between lines a held finger is
// stationary; a line takes effect on the first frame whose time has reached T.
enum class TouchAction { Down, Move, Up };

struct TouchScriptEvent {
  double time = 0.0;
  int finger = 0;
  TouchAction action = TouchAction::Down;
  Vec2 position{0.0f};  // Down and Move only
  int line = 0;         // 1-based line of the script it came from
};

class TouchScript {
 public:
  static constexpr int kFingerCount = 16;
  // A script is read from a regular file of at most this size (some three million lines).
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // Throws InputError "name:line: what is wrong" for the first bad line.
  static TouchScript parse(std::string_view text, const std::string& name);
  // Throws InputError "path: cannot read the touch script: why" when it is not a regular file of
  // at most kMaxBytes (a directory, a FIFO, a device) or cannot be opened.
  static TouchScript load(const std::string& path);

  const std::string& name() const { return name_; }
  const std::vector<TouchScriptEvent>& events() const { return events_; }

 private:
  std::string name_;
  std::vector<TouchScriptEvent> events_;  // in time order; equal times in line order
};

}  // namespace engine
