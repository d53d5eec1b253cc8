/*
 * Parses a touch script into events in time order and stops at the first line that breaks a rule,
 * so ScriptTouchSource can play them with a plain forward cursor. Each line is consumed token by
 * token through an index that the optional finger word also advances. Two pieces of state carry
 * over between lines: the last time, which keeps times from going back, and each finger's down
 * line, which keeps down, move and up in a valid order.
 */
#include "platform/input/TouchScript.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/TextFile.h"
#include "platform/input/InputError.h"
#include "platform/input/Words.h"

namespace engine {

namespace {

// Looks only at the first letter, so `f99` or `fx` is taken for a finger and gets the finger error
// instead of a bad time.
bool isFingerWord(std::string_view word) { return !word.empty() && word[0] == 'f'; }

bool parseFinger(std::string_view word, int& finger) {
  if (word.size() < 2 || word[0] != 'f') return false;
  return words::parse(word.substr(1), finger) && finger >= 0 && finger < TouchScript::kFingerCount;
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

}  // namespace

TouchScript TouchScript::parse(std::string_view text, const std::string& name) {
  TouchScript script;
  script.name_ = name;
  std::array<int, kFingerCount> downSince{};  // line of the finger's down, 0 when lifted
  double lastTime = 0.0;
  int lastTimeLine = 0;

  int lineNumber = 0;
  size_t pos = 0;
  // Text that ends in a newline gives one more, empty line, which is skipped; pos then passes the
  // size and the loop ends.
  while (pos <= text.size()) {
    const size_t eol = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> tokens = words::split(line);
    if (tokens.empty()) continue;

    auto fail = [&](const std::string& what) {
      throw InputError(name + ":" + std::to_string(lineNumber) + ": " + what);
    };

    TouchScriptEvent ev;
    ev.line = lineNumber;
    size_t w = 0;
    bool fingerGiven = false;
    // Runs before and after the time, and fingerGiven spans both calls, so `f1 0.5 f1 up` fails.
    auto takeFinger = [&] {
      if (w < tokens.size() && isFingerWord(tokens[w])) {
        if (fingerGiven) fail("finger given twice");
        if (!parseFinger(tokens[w], ev.finger))
          fail("bad finger " + quoted(tokens[w]) + " (expected f0 to f" + std::to_string(kFingerCount - 1) + ")");
        fingerGiven = true;
        ++w;
      }
    };

    takeFinger();
    if (w == tokens.size()) fail("missing time and action");
    if (!words::parseFinite(tokens[w], ev.time)) fail("bad time " + quoted(tokens[w]) + " (expected seconds)");
    if (ev.time < 0.0) fail("negative time " + quoted(tokens[w]));
    // Equal times pass, so two fingers can go down at the same moment.
    if (ev.time < lastTime)
      fail("time " + std::string(tokens[w]) + " is before the time of line " + std::to_string(lastTimeLine));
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

    // For `1.0 up 5`, w is 2 here: one token is left, none is wanted, and the error quotes the 5.
    const size_t given = tokens.size() - w;
    if (given < wantNumbers) fail(std::string(action) + " needs X and Y in pixels");
    if (given > wantNumbers) fail("unexpected " + quoted(tokens[w + wantNumbers]) + " after " + std::string(action));
    if (wantNumbers == 2) {
      if (!words::parseFinite(tokens[w], ev.position.x)) fail("bad X " + quoted(tokens[w]));
      if (!words::parseFinite(tokens[w + 1], ev.position.y)) fail("bad Y " + quoted(tokens[w + 1]));
    }

    // Lines count from 1, which leaves 0 free to mean lifted. The index is in range because the
    // finger is either the default 0 or was checked by parseFinger().
    int& since = downSince[static_cast<size_t>(ev.finger)];
    const std::string fingerName = "finger f" + std::to_string(ev.finger);
    if (ev.action == TouchAction::Down) {
      if (since) fail(fingerName + " is already down (since line " + std::to_string(since) + ")");
      since = lineNumber;
    } else {
      if (!since) fail(fingerName + " is not down");
      if (ev.action == TouchAction::Up) since = 0;
    }

    lastTime = ev.time;
    lastTimeLine = lineNumber;
    script.events_.push_back(ev);
  }
  return script;
}

TouchScript TouchScript::load(const std::string& path) {
  std::string whyNot;
  const std::optional<std::string> text = readTextFile(path, kMaxBytes, &whyNot);
  if (!text) throw InputError(path + ": cannot read the touch script: " + whyNot);
  return parse(*text, path);
}

}  // namespace engine
