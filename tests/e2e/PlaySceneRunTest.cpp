// The whole game, headless, through the program itself: each run is a fresh process, as every
// launch of the game is, and the tests read what it did from its trace.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "e2e/GameRun.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int kFramesPerSecond = 60;
// A tap in the middle of the road, clear of every button, half a second in.
constexpr const char* kTutorialTap = "0.5 down 540 1500\n0.6 up\n";

bool isState(const json& l) { return isType(l, "state"); }
bool isScene(const json& l) { return isType(l, "scene"); }
// A missing line gives -1, which no real frame number equals, so a comparison fails with a
// readable value instead of reading through null.
std::int64_t frameOf(const json* l) { return l ? l->at("frame").get<std::int64_t>() : -1; }

// Thirty seconds are three times the length of the countdown, so one that started by itself would
// show. Every frame leaves a snapshot, 1800 in all, and a single scene line means that nothing was
// reloaded.
TEST(PlaySceneRun, TheTutorialWithoutATouchNeverStartsItsCountdown) {
  const GameRun run = runGame("--seconds 30");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto states = run.events("state");
  ASSERT_EQ(states.size(), 30u * kFramesPerSecond);
  for (const json& s : states) {
    ASSERT_EQ(s["mode"], "tutorial") << s;
    ASSERT_EQ(s["started"], false) << s;
    ASSERT_EQ(s["countdown"], 10.0) << s;
  }
  EXPECT_EQ(run.events("scene").size(), 1u);
  EXPECT_EQ(run.first([](const json& l) { return isProgression(l, "complete"); }), nullptr);
}

TEST(PlaySceneRun, StateSnapshotsComeEveryKFramesWithTheAttemptsFields) {
  const GameRun run = runGame("--seconds 3 --trace-every 30");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto states = run.events("state");
  ASSERT_EQ(states.size(), 6u);
  // Three seconds are 180 frames, so the six snapshots fall on frames 30, 60 and so on to 180.
  // Frames count from 1, hence i + 1.
  for (std::size_t i = 0; i < states.size(); ++i) EXPECT_EQ(states[i]["frame"], 30 * (i + 1));
  const std::vector<std::string> fields{"frame",     "t",          "type",          "mode",         "started",    "allGenerated",
                                        "ended",     "countdown",  "countdownText", "speed",        "follow",     "lateral",
                                        "yaw",       "crashTotal", "crashContinue", "damage",       "levelIndex", "gameState",
                                        "timeScale", "tap",        "cars",          "gameOverPanel"};
  std::vector<std::string> keys;
  for (const auto& [key, value] : states.front().items()) keys.push_back(key);
  // Compared as sets, so the order of the fields is free, but a new field in the snapshot fails
  // here just as a lost one does.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(fields.begin(), fields.end()));
  EXPECT_EQ(states.front()["cars"], 10);  // the tutorial's fixed arrangement
  EXPECT_EQ(states.front()["countdownText"], "10:00");
  // Events other than snapshots are all there.
  EXPECT_EQ(run.events("scene").size(), 1u);
  EXPECT_FALSE(run.events("analytics").empty());
  EXPECT_FALSE(run.events("social").empty());
}

// The touch comes at 0.5 s, the countdown ends at 10.5 s and the reload follows at about 11.5 s,
// so a run of 14 s leaves some two seconds of the normal level to look at.
TEST(PlaySceneRun, ATouchedTutorialEndsTenSecondsLaterAndReloadsAsANormalLevelOneRealSecondAfter) {
  const GameRun run = runGame("--seconds 14 --input " + tempFile("tap.txt", kTutorialTap));
  ASSERT_EQ(run.status, 0) << run.output;

  const std::int64_t touched = frameOf(run.first([](const json& l) { return isState(l) && l["started"] == true; }));
  EXPECT_EQ(touched, kFramesPerSecond / 2);  // the frame of the touch
  const std::size_t complete = run.indexOf([](const json& l) { return isProgression(l, "complete"); });
  // indexOf gives trace.size() when nothing matches, so this has to hold before the index is used.
  ASSERT_LT(complete, run.trace.size());
  EXPECT_EQ(run.trace[complete]["name"], "Level_1");
  // Touched on frame 30, the tutorial completes on frame 630, with no frame of slack.
  EXPECT_EQ(frameOf(&run.trace[complete]), touched + 10 * kFramesPerSecond);
  // Complete, then the next level's start, in the same frame.
  const json* start = run.first([](const json& l) { return isProgression(l, "start"); }, complete);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["name"], "Level_2");
  EXPECT_EQ(frameOf(start), frameOf(&run.trace[complete]));

  // Frozen from that frame until the reload.
  const std::size_t frozen = run.indexOf(isState, complete);
  ASSERT_LT(frozen, run.trace.size());
  EXPECT_EQ(run.trace[frozen]["timeScale"], 0.0);
  EXPECT_EQ(run.trace[frozen]["ended"], true);
  const std::size_t reload = run.indexOf(isScene, complete);
  ASSERT_LT(reload, run.trace.size());
  // Other kinds of lines may stand between the snapshots and carry no timeScale, so they are
  // passed over.
  for (std::size_t i = frozen; i < reload; ++i) {
    if (!isState(run.trace[i])) continue;
    ASSERT_EQ(run.trace[i]["timeScale"], 0.0) << run.trace[i];
  }
  // The trace's t goes on while timeScale is 0, which is why the wait can be measured with it. One
  // and a half frames, 25 ms, allow for the reload landing on a neighbouring frame.
  EXPECT_NEAR(run.trace[reload]["t"].get<double>() - run.trace[complete]["t"].get<double>(), 1.0, 1.5 / kFramesPerSecond);

  const json* after = run.first(isState, reload);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ((*after)["mode"], "normal");
  EXPECT_EQ((*after)["levelIndex"], 1);
  EXPECT_EQ((*after)["timeScale"], 1.0);
  EXPECT_EQ((*after)["countdown"], 30.0);
}

TEST(PlaySceneRun, ANormalAttemptWithoutATouchStartsItselfFiveSecondsInWithThirtyCars) {
  const GameRun run = runGame("--seconds 20 --input " + tempFile("tap.txt", kTutorialTap));
  ASSERT_EQ(run.status, 0) << run.output;
  // The search starts at the first snapshot, past the scene line of the launch, so the scene line
  // it finds is the reload after the tutorial.
  const std::size_t reload = run.indexOf(isScene, run.indexOf(isState));
  ASSERT_LT(reload, run.trace.size());
  const json* first = run.first(isState, reload);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["cars"], 30);
  EXPECT_EQ((*first)["started"], false);
  EXPECT_EQ((*first)["allGenerated"], true);

  const json* started = run.first([](const json& l) { return isState(l) && l["started"] == true; }, reload);
  ASSERT_NE(started, nullptr);
  // Counted from the first snapshot after the reload, not from the launch: 300 frames.
  EXPECT_EQ(frameOf(started) - frameOf(first), 5 * kFramesPerSecond);
  // The countdown runs from then on.
  const json* later = run.first([&](const json& l) { return isState(l) && frameOf(&l) == frameOf(started) + kFramesPerSecond; });
  ASSERT_NE(later, nullptr);
  // A second after the start 29 of the 30 seconds are left; the tolerance is three frames.
  EXPECT_NEAR((*later)["countdown"].get<double>(), 29.0, 0.05);
}

// The autopilot catches up with the traffic: refills of ten or more cars follow, and their
// rising tiers move the level on (from index 1 only a tier-2 car does, from index 2 a tier-3 one).
TEST(PlaySceneRun, RefillsFollowAsThePlayerCatchesUpInRisingTiers) {
  const GameRun run = runGame("--demo --seed 1");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t normal = run.indexOf([](const json& l) { return isState(l) && l["mode"] == "normal"; });
  ASSERT_LT(normal, run.trace.size());
  int refills = 0;
  int previous = run.trace[normal]["cars"];
  int highestLevel = 1;
  for (std::size_t i = normal; i < run.trace.size(); ++i) {
    const json& l = run.trace[i];
    if (!isState(l)) continue;
    const int cars = l["cars"];
    // A refill is told by the jump between two snapshots in a row: 14 cars and then 26 count as
    // one, while 14 and then 20 do not. Cars that go away only lower the count that the next
    // snapshot is compared with.
    if (cars >= previous + 10) ++refills;
    EXPECT_LE(cars, previous + 20) << "more than a batch with its mirrored extras at once: " << l;
    previous = cars;
    highestLevel = std::max(highestLevel, l["levelIndex"].get<int>());
  }
  EXPECT_GE(refills, 6);  // tier 3 comes with the sixth batch
  // Exact on purpose: below 3 the tiers did not rise far enough, and above 3 the level went past
  // what this drive reaches.
  EXPECT_EQ(highestLevel, 3);
}

// The index fail points into run.trace and equals its size when the attempt did not end, so tests
// check it before they use it.
struct LostAttempt {
  GameRun run;
  std::size_t fail = 0;
};

// The tap gets the tutorial over with, and the attempt after it is left without a touch until it
// is lost. Lines of extraScript come after the tap in the same file, so their times should be
// later than 0.6 s.
LostAttempt loseAnAttempt(const std::string& extraScript = "") {
  LostAttempt lost{runGame("--seconds 45 --input " + tempFile("lose.txt", std::string(kTutorialTap) + extraScript)), 0};
  lost.fail = lost.run.indexOf([](const json& l) { return isProgression(l, "fail"); });
  return lost;
}

TEST(PlaySceneRun, ALostAttemptFailsVibratesLongASecondLaterAndFreezesBehindTheGameOverPanel) {
  const LostAttempt lost = loseAnAttempt();
  const GameRun& run = lost.run;
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_LT(lost.fail, run.trace.size()) << "the attempt never ended";
  EXPECT_EQ(run.trace[lost.fail]["name"], "Level_2");

  // Other vibrations may come in between, so the long one is picked by its 720 ms.
  const json* vibration = run.first([](const json& l) { return isType(l, "vibrate") && l["ms"] == 720; }, lost.fail);
  ASSERT_NE(vibration, nullptr);
  EXPECT_NEAR((*vibration)["t"].get<double>() - run.trace[lost.fail]["t"].get<double>(), 1.0, 1.5 / kFramesPerSecond);

  const json* ending = run.first(isState, lost.fail);
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ((*ending)["ended"], true);
  EXPECT_EQ((*ending)["countdown"], 0.0);
  EXPECT_EQ((*ending)["gameState"], "GameOver");
  const json* panel = run.first([](const json& l) { return isState(l) && l["gameOverPanel"] == true; }, lost.fail);
  ASSERT_NE(panel, nullptr);
  // The snapshot of the losing frame still has no panel, so code that reads the trace should not
  // expect both in one line.
  EXPECT_EQ(frameOf(panel), frameOf(ending) + 1);  // shown on the next frame
  EXPECT_EQ((*panel)["timeScale"], 0.0);
  // Frozen: nothing moves while the panel is up.
  const json* last = &run.trace.back();
  // Testing i before it is lowered lets the unsigned index reach 0 and stop there without wrapping
  // round. The snapshots found above guarantee that this search ends on one.
  for (std::size_t i = run.trace.size(); i-- > 0;) {
    if (isState(run.trace[i])) {
      last = &run.trace[i];
      break;
    }
  }
  EXPECT_EQ((*last)["gameOverPanel"], true);
  // Compared without a tolerance, since a frozen car must not drift at all between the first panel
  // frame and the end of the run.
  EXPECT_EQ((*last)["lateral"], (*panel)["lateral"]);
  EXPECT_EQ((*last)["countdown"], 0.0);
}

// Takes two runs: the first only finds out when the panel appears, the second repeats it with a
// tap timed from that. This works because the same input gives the same game up to the tap.
TEST(PlaySceneRun, TheRetryButtonTappedThroughTheUiReloadsAtLevelIndexOneAndReportsItsStart) {
  const LostAttempt first = loseAnAttempt();
  ASSERT_LT(first.fail, first.run.trace.size()) << "the attempt never ended";
  const json* panel = first.run.first([](const json& l) { return isState(l) && l["gameOverPanel"] == true; }, first.fail);
  ASSERT_NE(panel, nullptr);

  // The same run, and half a second after the panel shows a tap on its retry button, which
  // sits 120 reference units below the middle of the 1080 x 1920 screen.
  const double at = (*panel)["t"].get<double>() + 0.5;
  std::ostringstream tap;
  // The middle of the screen is at 540, 960 with y counted upwards, so 120 units below it is 540,
  // 840. The finger lifts a tenth of a second later.
  tap << at << " down 540 840\n" << at + 0.1 << " up\n";
  const LostAttempt retried = loseAnAttempt(tap.str());
  const GameRun& run = retried.run;
  ASSERT_EQ(run.status, 0) << run.output;
  // The same index in both traces shows that the added lines changed nothing before the loss, so
  // the time taken from the first run holds for this one.
  ASSERT_EQ(retried.fail, first.fail);

  const std::size_t reload = run.indexOf(isScene, retried.fail);
  ASSERT_LT(reload, run.trace.size()) << "the retry button did not reload the scene";
  // A reload before the tap would mean that the scene came back by itself and not through the
  // button.
  EXPECT_GT(run.trace[reload]["t"].get<double>(), at);
  const json* start = run.first([](const json& l) { return isProgression(l, "start"); }, retried.fail);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["name"], "Level_2");  // level index 1
  // The new start is reported no later than the frame of the reload, so it belongs to the press
  // and not to the level already running.
  EXPECT_LE(frameOf(start), frameOf(&run.trace[reload]));
  const json* after = run.first(isState, reload);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ((*after)["mode"], "normal");
  EXPECT_EQ((*after)["levelIndex"], 1);
  EXPECT_EQ((*after)["timeScale"], 1.0);
  EXPECT_EQ((*after)["gameOverPanel"], false);
  EXPECT_EQ((*after)["gameState"], "Playing");
  EXPECT_EQ((*after)["cars"], 30);
}

TEST(PlaySceneRun, TheSameSeedAndInputGiveTheSameTraceByteForByte) {
  const GameRun a = runGame("--demo --seed 7");
  const GameRun b = runGame("--demo --seed 7");
  const GameRun other = runGame("--demo --seed 8");
  ASSERT_EQ(a.status, 0) << a.output;
  // Two empty or very short traces would also be equal and prove nothing.
  ASSERT_GT(a.trace.size(), 1000u);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole traces when they differ.
  EXPECT_TRUE(a.traceText == b.traceText);
  EXPECT_FALSE(a.traceText == other.traceText);  // the seed does reach the game
}

// The second run has no autopilot and gets its touches from the file alone. The seed has to be the
// same in both, because it shapes the game apart from the input.
TEST(PlaySceneRun, ARecordedDriveReplaysToTheSameTrace) {
  const std::string recording = tempFile("drive.touches");
  const GameRun recorded = runGame("--seconds 40 --seed 3 --input autopilot --record " + recording);
  const GameRun replayed = runGame("--seconds 40 --seed 3 --replay " + recording);
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  ASSERT_EQ(replayed.status, 0) << replayed.output;
  // A drive that shows no label would hardly test the replay, so at least one has to be in the
  // trace.
  ASSERT_FALSE(recorded.events("label").empty());
  EXPECT_TRUE(recorded.traceText == replayed.traceText);
  std::remove(recording.c_str());
}

}  // namespace
}  // namespace e2e
