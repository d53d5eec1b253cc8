#include "e2e/GameRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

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
  return i < trace.size() ? &trace[i] : nullptr;
}

std::string tempFile(const std::string& name, const std::string& text) {
  std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (c == '/') c = '-';
  // The process id keeps runs of other builds on the same machine out of each other's files.
  const std::string path = testing::TempDir() + "br-e2e-" + std::to_string(::getpid()) + "-" + test + "-" + name;
  if (!text.empty()) std::ofstream(path) << text;
  return path;
}

GameRun runGame(const std::string& args) {
  GameRun run;
  const std::string tracePath = tempFile("trace-" + std::to_string(std::hash<std::string>{}(args)) + ".jsonl");
  std::remove(tracePath.c_str());
  const bool demo = args.find("--demo") != std::string::npos;
  const std::string command =
      std::string(BR_GAME_BINARY) + (demo ? " " : " --headless ") + args + " --trace " + tracePath + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) run.output.append(buf.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  std::ifstream in(tracePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.traceText = text.str();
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
