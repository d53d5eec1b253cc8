// Long play: the autopilot drives attempt after attempt, tapping retry each time, across many
// scene reloads. BR_SOAK_SECONDS sets the game time (scripts/soak runs it for hours); the
// default is a short run for every test pass.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Sanitizers.h"
#include "app/ProgramRun.h"

namespace e2e {
namespace {

using apptest::tempFile;
using nlohmann::json;

double soakSeconds() {
  const char* set = std::getenv("BR_SOAK_SECONDS");
  return set ? std::atof(set) : 1200.0;
}

// What the trace of a long run shows, checked line by line as it is read.
struct SoakTrace {
  std::vector<std::string> problems;  // the first few
  std::vector<double> reloadTimes;    // game time of every scene load after the first
  std::int64_t lines = 0;
  std::int64_t attempts = 0;  // progression starts
  double lastTime = 0.0;

  void problem(std::int64_t line, const std::string& what) {
    if (problems.size() < 10) problems.push_back("line " + std::to_string(line) + ": " + what);
  }
};

SoakTrace readSoakTrace(const std::string& path) {
  SoakTrace soak;
  std::ifstream in(path);
  std::int64_t lastFrame = -1;
  int sceneLoads = 0;
  std::string open;  // the level whose start awaits its complete or fail
  for (std::string text; std::getline(in, text);) {
    const std::int64_t n = ++soak.lines;
    const json line = json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
      soak.problem(n, "not a JSON object: " + text.substr(0, 80));
      continue;
    }
    if (!line.contains("frame") || !line["frame"].is_number_integer() || !line.contains("t") || !line["t"].is_number() ||
        !line.contains("type") || !line["type"].is_string()) {
      soak.problem(n, "no frame, t or type: " + text.substr(0, 80));
      continue;
    }
    const std::int64_t frame = line["frame"];
    if (frame < lastFrame) soak.problem(n, "frame goes back");
    lastFrame = frame;
    soak.lastTime = line["t"];
    const std::string type = line["type"];
    if (type == "scene" && ++sceneLoads > 1) soak.reloadTimes.push_back(soak.lastTime);
    if (type == "log" && line.value("level", "") != "info" && line.value("level", "") != "debug")
      soak.problem(n, "logged: " + text.substr(0, 160));
    if (type == "analytics" && line.value("call", "") == "progression") {
      const std::string status = line.value("status", ""), name = line.value("name", "");
      if (status == "start") {
        if (!open.empty()) soak.problem(n, name + " starts before " + open + " completed or failed");
        open = name;
        ++soak.attempts;
      } else if (status == "complete" || status == "fail") {
        if (open != name) soak.problem(n, name + " " + status + "s but the level started is '" + open + "'");
        open.clear();
      } else {
        soak.problem(n, "progression status '" + status + "'");
      }
    }
  }
  if (soak.lines == 0) soak.problem(0, "empty trace");
  return soak;
}

// Runs the game with its output in a file; `maxRssKb` is the peak resident size the system saw.
struct MeasuredRun {
  int status = -1;
  long maxRssKb = 0;
  std::string output;
};

MeasuredRun runMeasured(const std::string& arguments) {
  const std::string outputPath = tempFile("output.txt");
  const std::string command = "exec '" + std::string(BR_GAME_BINARY) + "' " + arguments + " >'" + outputPath + "' 2>&1";
  MeasuredRun run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &raw, 0, &usage) == pid) {
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.maxRssKb = usage.ru_maxrss;
  }
  std::ifstream in(outputPath);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  std::remove(outputPath.c_str());
  return run;
}

std::string soakArguments(double seconds, const std::string& trace) {
  std::string args = "--headless --input autopilot --seconds " + std::to_string(seconds);
  if (!trace.empty()) args += " --trace '" + trace + "' --trace-every 600";
  return args;
}

TEST(Soak, AttemptAfterAttemptEveryOneStartsAndEndsAndNothingGoesWrong) {
  const double seconds = soakSeconds();
  const std::string trace = tempFile("trace.jsonl");
  const MeasuredRun run = runMeasured(soakArguments(seconds, trace));
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 4000);
  // The sanitizers report on stderr; with recovery off they also end the run.
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output.substr(0, 4000);
  EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output.substr(0, 4000);
  const SoakTrace soak = readSoakTrace(trace);
  std::remove(trace.c_str());
  for (const auto& p : soak.problems) ADD_FAILURE() << p;
  // An attempt lasts well under a minute of play.
  EXPECT_GE(static_cast<double>(soak.reloadTimes.size()), seconds / 60.0);
  EXPECT_GE(soak.lastTime, seconds - 1.0);
  std::printf("soak: %.2f hours of play, %zu reloads, %lld attempts, %lld trace lines, peak RSS %ld KB\n", seconds / 3600.0,
              soak.reloadTimes.size(), static_cast<long long>(soak.attempts), static_cast<long long>(soak.lines), run.maxRssKb);
}

// Memory after many reloads is what it was after a few: the peak of the whole run against the peak
// of a run that ends just after reload 10. Measured without the sanitizers, whose quarantine holds
// freed memory on purpose.
TEST(Soak, MemoryAfterManyReloadsStaysWithinAMegabyteOfMemoryAfterTen) {
#if BR_TESTS_UNDER_ASAN
  GTEST_SKIP() << "peak memory is measured without the sanitizers";
#else
  const double seconds = soakSeconds();
  const std::string trace = tempFile("trace.jsonl");
  const MeasuredRun all = runMeasured(soakArguments(seconds, trace));
  ASSERT_EQ(all.status, 0) << all.output.substr(0, 2000);
  const SoakTrace soak = readSoakTrace(trace);
  std::remove(trace.c_str());
  ASSERT_GT(soak.reloadTimes.size(), 10u);
  // Runs are deterministic: a run that ends a second after reload 10 has crossed exactly 10.
  const MeasuredRun ten = runMeasured(soakArguments(soak.reloadTimes[9] + 1.0, ""));
  ASSERT_EQ(ten.status, 0);
  std::printf("soak memory: peak %ld KB up to reload 10, %ld KB over all %zu reloads\n", ten.maxRssKb, all.maxRssKb,
              soak.reloadTimes.size());
  EXPECT_LE(all.maxRssKb - ten.maxRssKb, 1024) << "over " << soak.reloadTimes.size() << " reloads";
#endif
}

}  // namespace
}  // namespace e2e
