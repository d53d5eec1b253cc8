#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ProgramRun.h"

namespace e2e {

// One run of the game program, headless, and what it left behind.
struct GameRun : apptest::ProgramRun {
  std::string traceText;
  std::vector<nlohmann::json> trace;  // the trace's lines, parsed

  // Lines of one type, in order.
  std::vector<nlohmann::json> events(const std::string& type) const;
  // The first line at or after index `from` that matches; nullptr when none does.
  const nlohmann::json* first(const std::function<bool(const nlohmann::json&)>& match, std::size_t from = 0) const;
  // Index of that line; trace.size() when none.
  std::size_t indexOf(const std::function<bool(const nlohmann::json&)>& match, std::size_t from = 0) const;
};

using apptest::tempFile;

// Runs bumper-rush with the arguments (--headless is added unless the arguments say --demo) and
// a trace file, and reads the trace.
GameRun runGame(const std::string& args);

bool isType(const nlohmann::json& line, const char* type);
bool isProgression(const nlohmann::json& line, const char* status);

}  // namespace e2e
