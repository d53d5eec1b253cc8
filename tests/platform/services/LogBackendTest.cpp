/*
 * Checks the three places where calls to LogBackend's services show up: the log, an optional
 * observer and the run trace. The log and the observer get the same text for each call, while the
 * trace gets JSON lines for a smaller set. Trace is one shared object, so each test that uses it
 * sets its own sink and closes the trace before reading the lines.
 */
#include "platform/services/LogBackend.h"

#include "platform/core/Trace.h"
#include "platform/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(LogBackend, EveryCallBecomesALogLineAndReachesTheObserverInOrder) {
  std::vector<std::string> log;
  std::vector<std::string> observed;
  LogBackend backend(
      [&](LogLevel level, std::string_view line) {
        EXPECT_EQ(level, LogLevel::Info);
        log.emplace_back(line);
      },
      [&](const ServiceCall& call) { observed.push_back(describe(call)); });

  // The callback runs inside initialize: its activateApp is expected before the analytics call
  // that follows.
  backend.social().initialize([&] { backend.social().activateApp(); });
  backend.analytics().initialize();
  backend.analytics().progressionEvent(ProgressionStatus::Start, "Level_1");
  backend.vibrator().vibrate(150);

  // One matcher serves both lists, so the log and the observer cannot differ in text or order.
  const auto expected = ElementsAre("social initialize", "social initComplete", "social activateApp", "analytics initialize",
                                    "analytics progression start Level_1", "vibrator vibrate 150");
  EXPECT_THAT(log, expected);
  EXPECT_THAT(observed, expected);
}

TEST(LogBackend, AnswersTrackingLikeAPhoneThatWasAskedBefore) {
  // Counts only the authorized answer; any other would leave the count at 0.
  struct Listener : TrackingAuthorizationListener {
    void onTrackingNotDetermined() override {}
    void onTrackingRestricted() override {}
    void onTrackingDenied() override {}
    void onTrackingAuthorized() override { ++authorized; }
    int authorized = 0;
  } listener;
  std::vector<std::string> log;
  LogBackend backend([&](LogLevel, std::string_view line) { log.emplace_back(line); });
  backend.analytics().requestTrackingAuthorization(listener);
  // Checked straight after the request, so the answer has to arrive during the call.
  EXPECT_EQ(listener.authorized, 1);
  EXPECT_THAT(log, ElementsAre("analytics requestTrackingAuthorization", "analytics trackingAnswer authorized"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(LogBackend, WritesWhatTheGameDidToTheRunTraceAndLeavesQueriesOut) {
  std::vector<std::string> lines;
  Trace& trace = Trace::instance();
  // The sink writes into this test's local vector, so the trace is closed below while that vector
  // still exists.
  trace.setSink([&](const std::string& line) { lines.push_back(line); });
  World world;
  // One frame of a quarter second gives each trace line its frame 1 and t 0.25.
  world.frame(0.25f);
  LogBackend backend([](LogLevel, std::string_view) {});
  // A query, like hasVibrator below, so it leaves no trace line. Eight calls are made in all and
  // six lines are expected.
  backend.social().isInitialized();
  // The completed initialization is a line of its own in the log but not in the trace, where
  // activate follows init directly.
  backend.social().initialize([&] { backend.social().activateApp(); });
  backend.analytics().initialize();
  backend.analytics().progressionEvent(ProgressionStatus::Complete, "Level_3");
  backend.analytics().progressionEvent(ProgressionStatus::Fail, "Level_4");
  backend.vibrator().hasVibrator();
  backend.vibrator().vibrate(720);
  trace.close();
  EXPECT_THAT(lines,
              ElementsAre(R"({"frame":1,"t":0.25,"type":"social","call":"init"})",
                          R"({"frame":1,"t":0.25,"type":"social","call":"activate"})",
                          R"({"frame":1,"t":0.25,"type":"analytics","call":"initialize"})",
                          R"({"frame":1,"t":0.25,"type":"analytics","call":"progression","name":"Level_3","status":"complete"})",
                          R"({"frame":1,"t":0.25,"type":"analytics","call":"progression","name":"Level_4","status":"fail"})",
                          R"({"frame":1,"t":0.25,"type":"vibrate","ms":720})"));
}

// No World is created here, so the line carries frame 0 and time 0.0.
TEST(LogBackend, TracesTheTrackingRequestButNotItsAnswer) {
  // The answers are ignored; this listener is there only because the request needs one.
  struct Listener : TrackingAuthorizationListener {
    void onTrackingNotDetermined() override {}
    void onTrackingRestricted() override {}
    void onTrackingDenied() override {}
    void onTrackingAuthorized() override {}
  } listener;
  std::vector<std::string> lines;
  Trace& trace = Trace::instance();
  trace.setSink([&](const std::string& line) { lines.push_back(line); });
  LogBackend backend([](LogLevel, std::string_view) {});
  backend.analytics().requestTrackingAuthorization(listener);
  trace.close();
  // Exactly one line: the authorized answer that the log records has no counterpart in the trace.
  EXPECT_THAT(lines, ElementsAre(R"({"frame":0,"t":0.0,"type":"analytics","call":"request_tracking"})"));
}

}  // namespace
}  // namespace engine
