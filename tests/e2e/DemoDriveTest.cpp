#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "e2e/GameRun.h"

namespace e2e {
namespace {

using nlohmann::json;

// "  rams:             94" and so on.
std::map<std::string, double> summaryOf(const std::string& output) {
  std::map<std::string, double> values;
  const std::regex line(R"(^\s+([a-z ]+):\s+([0-9.]+)\s*$)");
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line)) values[m[1]] = std::stod(m[2]);
  }
  return values;
}

int labelsSaying(const GameRun& run, std::initializer_list<const char*> texts) {
  int n = 0;
  for (const json& l : run.events("label"))
    for (const char* t : texts)
      if (l["text"] == t) ++n;
  return n;
}

TEST(DemoDrive, PlaysTheTutorialAndOneAttemptToItsEndAndSumsItUpAsTheTraceTellsIt) {
  const GameRun run = runGame("--demo");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_FALSE(run.events("state").empty()) << run.output;
  EXPECT_NE(run.output.find("the countdown ran out"), std::string::npos) << run.output;
  const auto summary = summaryOf(run.output);
  ASSERT_EQ(summary.size(), 5u) << run.output;

  int completed = 0;
  for (const json& l : run.events("analytics")) completed += isProgression(l, "complete") ? 1 : 0;
  EXPECT_EQ(summary.at("levels completed"), completed);
  EXPECT_GE(completed, 2);  // the tutorial and at least one level during the drive
  EXPECT_EQ(summary.at("rams"), labelsSaying(run, {"+1sec", "Good!"}));
  EXPECT_EQ(summary.at("hits"), labelsSaying(run, {"-3sec", "Bad!"}));
  EXPECT_EQ(summary.at("catches"), labelsSaying(run, {"-5sec"}));
  EXPECT_GT(summary.at("rams"), 0);
  EXPECT_GT(summary.at("hits"), 0);
  EXPECT_GT(summary.at("catches"), 0);
  EXPECT_NEAR(summary.at("seconds played"), run.trace.back()["t"].get<double>(), 0.05);

  // It ends on the lost attempt's game-over panel, after the tutorial and one reload.
  EXPECT_EQ(run.events("scene").size(), 2u);
  EXPECT_EQ(run.events("state").back()["gameOverPanel"], true);
  EXPECT_EQ(run.events("state").back()["mode"], "normal");
}

TEST(DemoDrive, StopsAtTheGivenLimit) {
  const GameRun run = runGame("--demo --seconds 5");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("stopped before the attempt ended"), std::string::npos) << run.output;
  EXPECT_EQ(run.events("state").size(), 300u);
  EXPECT_NEAR(summaryOf(run.output).at("seconds played"), 5.0, 0.05);
}

}  // namespace
}  // namespace e2e
