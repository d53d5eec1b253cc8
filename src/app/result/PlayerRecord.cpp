#include "app/result/PlayerRecord.h"

#include <cstdint>
#include <cstdio>

#include "app/values/OptionValues.h"

namespace app {

namespace {
constexpr std::string_view kHeader = "bumper-rush record 1";
constexpr int kMostRams = 1000000;
constexpr double kMostSeconds = 1e7;

bool readCount(std::string_view word, int& value) {
  std::uint64_t read = 0;
  if (!readWholeNumber(std::string(word), 0, kMostRams, read).empty()) return false;
  value = static_cast<int>(read);
  return true;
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
    } else if (key == "rams" && readCount(value, read.bestRams)) {
      rams = true;
    } else if (key == "level" && readCount(value, read.bestLevel)) {
      level = true;
    } else if (key == "seconds" && readNumber(std::string(value), 0.0, kMostSeconds, read.bestSeconds).empty()) {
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
