// The bumper-rush program as a user runs it: exit codes and what it prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"

namespace {

using apptest::ProgramRun;
using apptest::runProgram;

const std::string kFixtures = BR_TEST_FIXTURES;

// The name comes from the shipped project file, so the tests below follow the content when its
// start scene changes. A missing key makes `at` throw, which fails the calling test.
std::string shippedStartScene() {
  std::ifstream in(std::string(BR_SOURCE_DIR) + "/content/project.json");
  return nlohmann::json::parse(in).at("startScene").get<std::string>();
}

TEST(Program, RunsTheSampleContentHeadless) {
  for (const char* args : {"--headless --frames 120 --verbose", "--headless --seconds 1.5 --seed 7 --verbose",
                           "--headless --frames 30 --step 0.05 --verbose"}) {
    const ProgramRun r = runProgram(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("ran "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("of scene '" + shippedStartScene() + "'"), std::string::npos) << r.output;
  }
  // 1.5 s has to come out as 90 frames, which pins the default step at 1/60 s.
  const ProgramRun seconds = runProgram("--headless --seconds 1.5 --verbose");
  EXPECT_NE(seconds.output.find("ran 90 frames"), std::string::npos) << seconds.output;
}

// "[info] text" lines of the output, and the trace's log lines written the same way.
std::vector<std::string> logLinesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  // With position 0, `rfind` can match only at the very start, so a line with a bracket further in
  // is not taken for a log line.
  for (std::string l; std::getline(in, l);)
    if (l.rfind("[", 0) == 0) lines.push_back(l);
  return lines;
}

TEST(Program, TheTerminalShowsWarningsAndErrorsAndVerboseShowsTheTracesEveryLogLine) {
  // Both runs get this same trace path, so the quiet run's events are read out before the verbose
  // run starts.
  const std::string trace = apptest::tempFile("trace.jsonl");
  const std::string run = "--headless --input autopilot --seconds 30 --trace '" + trace + "'";
  const ProgramRun quiet = runProgram(run);
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  std::vector<std::string> traced, tracedWarnings;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line);
    if (event["type"] != "log") continue;
    const std::string shown = "[" + event["level"].get<std::string>() + "] " + event["text"].get<std::string>();
    traced.push_back(shown);
    if (event["level"] == "warning" || event["level"] == "error") tracedWarnings.push_back(shown);
  }
  // Vibrations and service calls are logged: the trace has them all.
  EXPECT_GT(traced.size(), 20u);
  // Whole lists are compared, so order and repeats count. When the trace has no warning or error,
  // the quiet run may print no log line at all.
  EXPECT_EQ(logLinesOf(quiet.output), tracedWarnings) << quiet.output;

  const ProgramRun verbose = runProgram(run + " --verbose");
  ASSERT_EQ(verbose.status, 0) << verbose.output;
  // `traced` is from the first run, so this also needs both runs to log the same lines in the same
  // order.
  EXPECT_EQ(logLinesOf(verbose.output), traced);
  std::remove(trace.c_str());
}

TEST(Program, BrokenContentPrintsEveryErrorAndExits2) {
  const std::string dir = kFixtures + "/content/broken";
  const ProgramRun r = runProgram("--headless --frames 5 --content '" + dir + "'");
  EXPECT_EQ(r.status, 2) << r.output;
  // The three errors lie in two files, and two of them in the same scene: loading has to go on
  // after the first error and collect the rest.
  for (const std::string& line :
       {dir + "/templates/Block.json: Block: Spinner.degreesPerSecond: expected a number, found a string",
        dir + "/scenes/Start.json: Ground: components[0]: unknown component type 'Wobbler'",
        dir + "/scenes/Start.json: Ground/Marker: layer: unknown layer 'Nowhere'"})
    EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
}

TEST(Program, MalformedContentNamesLineAndColumn) {
  const std::string dir = kFixtures + "/content/malformed";
  const ProgramRun r = runProgram("--headless --frames 5 --content '" + dir + "'");
  EXPECT_EQ(r.status, 2) << r.output;
  // The dashes stand where other errors name the object and the field, which are unknown when the
  // JSON cannot be parsed. The text stops before the parser's own wording, so that may vary.
  EXPECT_NE(r.output.find(dir + "/scenes/Start.json: -: -: malformed JSON at line 3, column 23: "), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("has no scene file"), std::string::npos) << "no follow-on error for the unreadable start scene\n"
                                                                   << r.output;
}

}  // namespace
