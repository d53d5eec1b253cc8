// Window runs of a set length go at the fixed step, so they are reproducible: a window run's
// trace is the headless run's at the window's size, whatever set its length.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/XServer.h"

namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TimedRun {
  const char* what;
  std::string arguments;  // beside the window, the autopilot and the trace
};

TEST(TimedWindowRun, ARunOfASetLengthInAWindowHasTheTraceOfTheHeadlessRun) {
  REQUIRE_X_SERVER();
  const std::string plain = apptest::tempFile("headless.jsonl");
  const auto headless = apptest::runProgram("--headless --input autopilot --screen 270x480 --frames 120 --trace " + plain);
  ASSERT_EQ(headless.status, 0) << headless.output;
  // The headless run ends with a line saying how many frames it ran; the window run does not.
  std::string expected = contents(plain);
  const std::size_t summary = expected.rfind("\n{", expected.size() - 2);
  ASSERT_NE(summary, std::string::npos);
  ASSERT_NE(expected.find("\"ran 120 frames", summary), std::string::npos) << expected.substr(summary);
  expected.resize(summary + 1);
  const std::string shot = apptest::tempFile("shot.png");
  for (const TimedRun& run : {TimedRun{"frames", "--frames 120"}, TimedRun{"seconds", "--seconds 2"},
                              TimedRun{"screenshot", "--frames 120 --screenshot " + shot}}) {
    const std::string trace = apptest::tempFile(std::string(run.what) + ".jsonl");
    const auto window = apptest::runInWindow("--window 270x480 --input autopilot --trace " + trace + " " + run.arguments);
    ASSERT_EQ(window.status, 0) << run.what << ": " << window.output;
    EXPECT_TRUE(contents(trace) == expected) << run.what << ": the window run's trace differs from the headless run's";
    std::remove(trace.c_str());
  }
  std::remove(shot.c_str());
  std::remove(plain.c_str());
}

}  // namespace
