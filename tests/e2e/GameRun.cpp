/*
 * Starts the game as a program with a trace file and turns that trace into something tests can
 * search. runGame fills a GameRun, and its queries then walk the parsed lines in the order they
 * were written. Lines without a "type" are passed over rather than raising an error.
 */
#include "e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/core/TextFile.h"

namespace e2e {

std::vector<nlohmann::json> GameRun::events(const std::string& type) const {
  std::vector<nlohmann::json> out;
  for (const auto& line : trace)
    if (line.value("type", "") == type) out.push_back(line);
  return out;
}

std::size_t GameRun::indexOf(const std::function<bool(const nlohmann::json&)>& match, std::size_t from) const {
  for (std::size_t i = from; i < trace.size(); ++i)
    if (match(trace[i])) return i;
  return trace.size();
}

const nlohmann::json* GameRun::first(const std::function<bool(const nlohmann::json&)>& match, std::size_t from) const {
  const std::size_t i = indexOf(match, from);
  // Points into the trace, so it holds as long as the GameRun lives and its trace is not changed.
  return i < trace.size() ? &trace[i] : nullptr;
}

GameRun runGame(const std::string& args) {
  const std::string tracePath = tempFile("trace-" + std::to_string(std::hash<std::string>{}(args)) + ".jsonl");
  // Equal arguments give the same file name. A trace left from before would otherwise be read as
  // this run's if the program stopped without writing one.
  std::remove(tracePath.c_str());
  const bool demo = args.find("--demo") != std::string::npos;
  GameRun run{apptest::runProgram((demo ? "" : "--headless ") + args + " --trace '" + tracePath + "'"), {}, {}};
  run.traceText = engine::readTextFile(tracePath).value_or("");
  std::istringstream lines(run.traceText);
  for (std::string line; std::getline(lines, line);) run.trace.push_back(nlohmann::json::parse(line));
  std::remove(tracePath.c_str());
  return run;
}

bool isType(const nlohmann::json& line, const char* type) { return line.value("type", "") == type; }

bool isProgression(const nlohmann::json& line, const char* status) {
  return isType(line, "analytics") && line.value("call", "") == "progression" && line.value("status", "") == status;
}

}  // namespace e2e
