/*
 * Reads a touch script line by line into events, checking syntax, time order and each finger's
 * down and up state on the way. The constructor reads everything once so that a bad line throws
 * before playback, then restart() rewinds for the real pass. Position, finger state and last time
 * form one shared state, so next() and events() cannot be interleaved without losing the place.
 */
#include "platform/input/TouchScript.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/input/InputError.h"
#include "platform/input/Words.h"

namespace engine {

namespace {

// Looser than parseFinger() on purpose of the message: a word such as f99x is taken as a finger
// and reported as a bad one, not as a bad time.
bool isFingerWord(std::string_view word) { return !word.empty() && word[0] == 'f'; }

bool parseFinger(std::string_view word, int& finger) {
  if (word.size() < 2 || word[0] != 'f') return false;
  return words::parse(word.substr(1), finger) && finger >= 0 && finger < TouchScript::kFingerCount;
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

}  // namespace

TouchScript::TouchScript(LineReader lines, std::string name) : lines_(std::move(lines)), name_(std::move(name)) {
  TouchScriptEvent event;
  // The events are dropped; only the checks inside next() matter here.
  while (next(event)) {
  }
  restart();
}

TouchScript TouchScript::parse(std::string_view text, const std::string& name) { return {LineReader::ofText(text), name}; }

TouchScript TouchScript::load(const std::string& path, std::size_t maxBytes) {
  std::string whyNot;
  std::optional<LineReader> lines = LineReader::open(path, maxBytes, &whyNot);
  if (!lines) throw InputError(path + ": cannot read the touch script: " + whyNot);
  return {std::move(*lines), path};
}

void TouchScript::failAt(int line, const std::string& what) const {
  throw InputError(name_ + ":" + std::to_string(line) + ": " + what);
}

void TouchScript::restart() {
  if (!lines_.rewind()) throw InputError(name_ + ": cannot read the touch script: " + lines_.error());
  // The checking state must go back with the lines, or the second pass would find its first times
  // before lastTime_ and fingers left down still down.
  downSince_ = {};
  lastTime_ = 0.0;
  lastTimeLine_ = 0;
}

std::vector<TouchScriptEvent> TouchScript::events() {
  // Reads from the top whatever was played before, and the restart below leaves the script at its
  // first event.
  restart();
  std::vector<TouchScriptEvent> all;
  for (TouchScriptEvent event; next(event);) all.push_back(event);
  restart();
  return all;
}

bool TouchScript::next(TouchScriptEvent& ev) {
  std::vector<std::string_view>& tokens = tokens_;
  for (;;) {
    std::string_view line;
    // Taken before the read, so a line that is too long is reported under its own number too.
    const int lineNumber = lines_.lineNumber() + 1;
    auto fail = [&](const std::string& what) { failAt(lineNumber, what); };
    switch (lines_.next(line)) {
      case LineReader::Result::End: return false;
      case LineReader::Result::LineTooLong: failAt(lineNumber, "longer than " + std::to_string(lines_.maxLineBytes()) + " bytes");
      case LineReader::Result::Failed: throw InputError(name_ + ": cannot read the touch script: " + lines_.error());
      case LineReader::Result::Line: break;
    }
    // A # ends the line anywhere, so an event can carry a trailing comment.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    words::split(line, tokens);
    if (tokens.empty()) continue;

    ev = TouchScriptEvent{};
    ev.line = lineNumber;
    size_t w = 0;
    bool fingerGiven = false;
    auto takeFinger = [&] {
      if (w < tokens.size() && isFingerWord(tokens[w])) {
        if (fingerGiven) fail("finger given twice");
        if (!parseFinger(tokens[w], ev.finger))
          fail("bad finger " + quoted(tokens[w]) + " (expected f0 to f" + std::to_string(kFingerCount - 1) + ")");
        fingerGiven = true;
        ++w;
      }
    };

    // The finger may stand before or after the time: "f1 0.5 up" and "0.5 f1 up" mean the same,
    // and fingerGiven refuses both at once.
    takeFinger();
    if (w == tokens.size()) fail("missing time and action");
    if (!words::parseFinite(tokens[w], ev.time)) fail("bad time " + quoted(tokens[w]) + " (expected seconds)");
    if (ev.time < 0.0) fail("negative time " + quoted(tokens[w]));
    // Equal times pass, so several events can share one moment and keep their file order.
    if (ev.time < lastTime_)
      fail("time " + std::string(tokens[w]) + " is before the time of line " + std::to_string(lastTimeLine_));
    ++w;
    takeFinger();
    if (w == tokens.size()) fail("missing action (expected down, move or up)");

    const std::string_view action = tokens[w++];
    size_t wantNumbers = 2;
    if (action == "down") {
      ev.action = TouchAction::Down;
    } else if (action == "move") {
      ev.action = TouchAction::Move;
    } else if (action == "up") {
      ev.action = TouchAction::Up;
      wantNumbers = 0;
    } else {
      fail("unknown action " + quoted(action) + " (expected down, move or up)");
    }

    const size_t given = tokens.size() - w;
    if (given < wantNumbers) fail(std::string(action) + " needs X and Y in pixels");
    // An up takes no numbers, so in "0.5 up 10 20" the first extra word, 10, is the one named.
    if (given > wantNumbers) fail("unexpected " + quoted(tokens[w + wantNumbers]) + " after " + std::string(action));
    if (wantNumbers == 2) {
      if (!words::parseFinite(tokens[w], ev.position.x)) fail("bad X " + quoted(tokens[w]));
      if (!words::parseFinite(tokens[w + 1], ev.position.y)) fail("bad Y " + quoted(tokens[w + 1]));
    }

    // Holds the line of the finger's down, or 0 while it is up; line numbers here start at 1, so 0
    // is free for that.
    int& since = downSince_[static_cast<size_t>(ev.finger)];
    const std::string fingerName = "finger f" + std::to_string(ev.finger);
    if (ev.action == TouchAction::Down) {
      if (since) fail(fingerName + " is already down (since line " + std::to_string(since) + ")");
      since = lineNumber;
    } else {
      if (!since) fail(fingerName + " is not down");
      if (ev.action == TouchAction::Up) since = 0;
    }

    // Updated only once the whole line has passed, as the reference for the next event's time.
    lastTime_ = ev.time;
    lastTimeLine_ = lineNumber;
    return true;
  }
}

}  // namespace engine
