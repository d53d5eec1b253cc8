#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LineReader.h"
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

// A script read as a stream: every line is checked once when it is opened, then the events are
// read again one by one as they are asked for, so memory stays the same for any length.
class TouchScript {
 public:
  static constexpr int kFingerCount = 16;
  // A script is read from a regular file of at most this size (some three million lines).
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // Throws InputError "name:line: what is wrong" for the first bad line.
  static TouchScript parse(std::string_view text, const std::string& name);
  // Throws InputError "path: cannot read the touch script: why" when it is not a regular file of
  // at most `maxBytes` (a directory, a FIFO, a device) or cannot be opened, and like parse.
  static TouchScript load(const std::string& path, std::size_t maxBytes = kMaxBytes);

  const std::string& name() const { return name_; }
  // The next event, in time order (equal times in line order); false after the last. Throws
  // InputError if the file changed since it was opened.
  bool next(TouchScriptEvent& event);
  // Every event from the first (tests and tools); next() then starts from the first again.
  std::vector<TouchScriptEvent> events();

 private:
  TouchScript(LineReader lines, std::string name);
  void restart();
  [[noreturn]] void failAt(int line, const std::string& what) const;

  LineReader lines_;
  std::string name_;
  std::array<int, kFingerCount> downSince_{};  // line of each finger's down, 0 when lifted
  double lastTime_ = 0.0;
  int lastTimeLine_ = 0;
  std::vector<std::string_view> tokens_;  // kept between lines: no heap use per event
};

}  // namespace engine
