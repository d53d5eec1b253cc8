#include "app/result/PlayerRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {
constexpr std::string_view kHeader = "bumper-rush record 1";
constexpr int kMostRams = 1000000;
constexpr double kMostSeconds = 1e7;

template <class T>
bool readValue(std::string_view word, T& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}
}  // namespace

std::string formatRecord(const PlayerRecord& record) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", record.bestSeconds);
  std::string text = std::string(kHeader) + "\n";
  if (record.hasBest()) {
    text += "rams " + std::to_string(record.bestRams) + "\n";
    text += "level " + std::to_string(record.bestLevel) + "\n";
    text += std::string("seconds ") + seconds + "\n";
  }
  text += std::string("vibration ") + (record.vibration ? "on" : "off") + "\n";
  return text;
}

bool parseRecord(std::string_view text, PlayerRecord& record, std::string& error) {
  PlayerRecord read;
  bool rams = false, level = false, seconds = false;
  int number = 0;
  std::size_t at = 0;
  if (text.empty()) {
    error = "line 1: the file is empty";
    return false;
  }
  while (at < text.size()) {
    ++number;
    const std::size_t end = text.find('\n', at);
    const bool whole = end != std::string_view::npos;
    const std::string_view line = text.substr(at, whole ? end - at : std::string_view::npos);
    at = whole ? end + 1 : text.size();
    const auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (number == 1) {
      if (line != kHeader) return fail("not a record of this game");
    } else if (key == "rams" && readValue(value, read.bestRams) && read.bestRams >= 0 && read.bestRams <= kMostRams) {
      rams = true;
    } else if (key == "level" && readValue(value, read.bestLevel) && read.bestLevel >= 0 && read.bestLevel <= kMostRams) {
      level = true;
    } else if (key == "seconds" && readValue(value, read.bestSeconds) && std::isfinite(read.bestSeconds) && read.bestSeconds >= 0.0 &&
               read.bestSeconds <= kMostSeconds) {
      seconds = true;
    } else if (key == "vibration" && (value == "on" || value == "off")) {
      read.vibration = value == "on";
    } else {
      return fail("unreadable '" + std::string(line.substr(0, 40)) + "'");
    }
    if (!whole) return fail("the file is cut short");
  }
  if (rams != level || rams != seconds) {
    error = "the best attempt is incomplete (rams, level and seconds go together)";
    return false;
  }
  if (!rams) read.bestRams = -1;
  record = read;
  return true;
}

}  // namespace app
