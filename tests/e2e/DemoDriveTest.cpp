#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "e2e/GameRun.h"

namespace e2e {
namespace {

using nlohmann::json;

// "Tutorial" or "Attempt", then lines "  rams:  94" or "  level reached:  Level 4": values by
// section and name.
std::map<std::string, std::map<std::string, std::string>> summaryOf(const std::string& output) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  const std::regex line(R"(^  ([a-z ]+):\s+(\S.*?)\s*$)");
  std::string section;
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (l == "Tutorial" || l == "Attempt") section = l;
    else if (!section.empty() && std::regex_match(l, m, line)) sections[section][m[1]] = m[2];
  }
  return sections;
}

// The first and last state snapshots of one mode.
std::pair<json, json> statesOf(const GameRun& run, const char* mode) {
  std::vector<json> states;
  for (const json& s : run.events("state"))
    if (s["mode"] == mode) states.push_back(s);
  // Both halves are then null JSON, which the caller has to tell apart from a snapshot before
  // reading fields.
  if (states.empty()) return {};
  return {states.front(), states.back()};
}

TEST(DemoDrive, SumsUpTheTutorialAndTheAttemptApartAsTheirHudShowedThem) {
  const GameRun run = runGame("--demo");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("the countdown ran out"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("catch"), std::string::npos) << "the game shows no catch count\n" << run.output;
  const auto summary = summaryOf(run.output);
  ASSERT_EQ(summary.size(), 2u) << run.output;

  const double step = 1.0 / 60.0;
  for (const char* mode : {"tutorial", "normal"}) {
    const auto& shown = summary.at(std::string(mode) == "tutorial" ? "Tutorial" : "Attempt");
    const auto [first, last] = statesOf(run, mode);
    ASSERT_TRUE(last.is_object()) << mode;
    EXPECT_EQ(shown.at("rams"), std::to_string(last["crashTotal"].get<int>())) << mode;
    EXPECT_EQ(shown.at("hits"), std::to_string(last["damage"].get<int>())) << mode;
    EXPECT_EQ(shown.at("time left"), last["countdownText"].get<std::string>()) << mode;
    EXPECT_NEAR(std::stod(shown.at("seconds played")), last["t"].get<double>() - first["t"].get<double>() + step, 0.051) << mode;
    EXPECT_GT(last["crashTotal"].get<int>(), 0) << mode;
  }
  // The attempt's counts start from zero: none of the tutorial's rams are in them.
  EXPECT_EQ(statesOf(run, "normal").first["crashTotal"], 0);
  // Numbered as the screen numbers it: the game-over title counts from 1.
  EXPECT_EQ(summary.at("Attempt").at("level reached"),
            "Level " + std::to_string(statesOf(run, "normal").second["levelIndex"].get<int>() + 1));
  EXPECT_EQ(summary.at("Tutorial").count("level reached"), 0u);
  EXPECT_GT(statesOf(run, "normal").second["damage"].get<int>(), 0);

  // It ends on the lost attempt's game-over panel, after the tutorial and one reload.
  EXPECT_EQ(run.events("scene").size(), 2u);
  EXPECT_EQ(run.events("state").back()["gameOverPanel"], true);
  EXPECT_EQ(run.events("state").back()["mode"], "normal");
}

TEST(DemoDrive, StopsAtTheGivenLimit) {
  const GameRun run = runGame("--demo --seconds 5");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("stopped before the attempt ended"), std::string::npos) << run.output;
  // 5 seconds at 60 snapshots a second.
  EXPECT_EQ(run.events("state").size(), 300u);
  const auto summary = summaryOf(run.output);
  EXPECT_NEAR(std::stod(summary.at("Tutorial").at("seconds played")), 5.0, 0.05);
  EXPECT_NE(run.output.find("Attempt\n  not played\n"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace e2e
