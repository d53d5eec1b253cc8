#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/haptics/VibrationManager.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/scene/VibrationTimeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace {

using gametest::GameScene;
using ::testing::ElementsAre;
using Flow = GameManager::GameManagerUtility;

constexpr float kStep = 0.02f;
// Exact in binary, so real-time waits end on a predictable frame: 1 s is 64 frames.
constexpr float kExactStep = 1.0f / 64.0f;

struct Attempt : GameScene {
  // The first attempt of a launch is the tutorial; `normal` reloads once to get a normal level.
  explicit Attempt(bool normal) {
    frame(kStep);
    if (normal) {
      world.loadScene("Play");
      frame(kStep);
    }
    recorder.clear();
    logLines.clear();
  }
  Manager& manager() { return *Manager::instance; }
  void running(float seconds) {
    manager().countdownSeconds = seconds;
    manager().isAllOtherCarGenerated = true;
    manager().isGameStarted = true;
  }
  bool panelShown() { return object("Hud/GameOverPanel").activeItself(); }
  float timeScale() { return world.time().timeScale; }
  std::vector<std::string> analytics() { return recorder.lines("analytics"); }
};

TEST(EndOfAttempt, RunningOutOfTimeLosesTheAttemptAndFreezesTheGameOnTheNextFrame) {
  Attempt a(true);
  std::vector<float> raised;
  a.manager().OnGameOver.add([&](float delay) { raised.push_back(delay); });
  a.running(0.01f);
  a.frame(kStep);
  EXPECT_EQ(a.manager().countdownSeconds, 0.0f);
  EXPECT_EQ(a.component<engine::UiText>("Hud/Countdown/CountdownText").text, "00:00");
  EXPECT_THAT(raised, ElementsAre(0.0f));
  EXPECT_TRUE(a.manager().gameEnded());
  EXPECT_THAT(a.analytics(), ElementsAre("analytics progression fail Level_1"));
  EXPECT_TRUE(a.component<VibrationManager>("Vibration").closed());
  EXPECT_FALSE(a.panelShown());
  EXPECT_EQ(a.timeScale(), 1.0f);
  a.frame(kStep);
  EXPECT_TRUE(a.panelShown());
  EXPECT_EQ(a.timeScale(), 0.0f);
  // The countdown dips below 0 no more, and a second raise would be ignored anyway.
  a.manager().OnGameOver.raise(0.0f);
  a.frames(5, kStep);
  EXPECT_THAT(a.analytics(), ElementsAre("analytics progression fail Level_1"));
  EXPECT_EQ(a.world.activeSceneName(), "Play");
}

TEST(EndOfAttempt, TheGameOverVibrationPlaysOneSecondOfRealTimeLaterWhileFrozen) {
  Attempt a(true);
  gametest::VibrationTimeline vibrations(a);
  a.running(0.01f);
  a.frame(kStep);
  vibrations.mark();
  a.frames(80, kExactStep);
  // Queued on the frame of the end and handed over on it too (the queue runs after the play
  // controller), then 1 s of real time.
  EXPECT_THAT(vibrations.pulses(), ElementsAre(gametest::VibrationTimeline::Pulse{63, 720}));
  EXPECT_EQ(a.timeScale(), 0.0f);
}

TEST(EndOfAttempt, WaitingOnTheGameOverPanelPilesUpNoTimedSequencesAndTheHintStillGoesOnTime) {
  Attempt a(true);
  a.running(0.01f);
  a.frames(2, kStep);
  ASSERT_TRUE(a.panelShown());
  ASSERT_EQ(a.timeScale(), 0.0f);
  a.frames(200, kStep);  // the game-over vibration's real-time wait is over
  const std::size_t pending = a.world.runningSequenceCount();
  for (int minute = 0; minute < 3; ++minute) {
    a.frames(3000, kStep);
    EXPECT_EQ(a.world.runningSequenceCount(), pending) << "after " << minute + 1 << " frozen minutes";
  }
  // Nothing in the game thaws this screen; thawed here, the hint still goes 2 s of scaled time
  // after the attempt froze, as the calls asked for on every frozen frame would have made it.
  EXPECT_TRUE(a.object("Hud/TutorialHint").activeItself());
  a.world.time().timeScale = 1.0f;
  a.frames(95, kStep);
  EXPECT_TRUE(a.object("Hud/TutorialHint").activeItself());
  a.frames(10, kStep);
  EXPECT_FALSE(a.object("Hud/TutorialHint").activeItself());
}

TEST(EndOfAttempt, TheTutorialsEndCompletesItAndReloadsIntoTheFirstLevel) {
  Attempt a(false);
  ASSERT_TRUE(a.manager().isTutorialMode);
  const engine::Ref<Manager> tutorial = &a.manager();
  a.running(0.01f);
  a.frame(kStep);
  EXPECT_THAT(a.analytics(), ElementsAre("analytics progression complete Level_1", "analytics progression start Level_2"));
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 1);
  EXPECT_EQ(a.timeScale(), 0.0f);
  EXPECT_FALSE(a.panelShown()) << "no game-over panel after the tutorial";
  EXPECT_TRUE(a.recorder.vibrations().empty());
  a.frames(64, kExactStep);
  EXPECT_TRUE(tutorial) << "the wait of 1 s of real time ends now; the load comes at the next frame's start";
  a.frame(kExactStep);
  ASSERT_FALSE(tutorial) << "the scene was reloaded";
  EXPECT_EQ(a.world.activeSceneName(), "Play");
  EXPECT_FALSE(a.manager().isTutorialMode);
  EXPECT_EQ(a.timeScale(), 1.0f);
  EXPECT_EQ(a.component<engine::UiText>("Hud/LevelText").text, "LEVEL1");
}

TEST(EndOfAttempt, TheRetryButtonRestartsFromLevelIndexOneAndReloadsAtTimeScaleZero) {
  Attempt a(true);
  Flow::SetLevelIndex(2);
  Flow::StartGame();
  a.running(0.01f);
  a.frames(2, kStep);
  ASSERT_TRUE(a.panelShown());
  const engine::Ref<Manager> lost = &a.manager();
  a.recorder.clear();
  a.component<engine::Button>("Hud/GameOverPanel/Retry").press();
  // EndGame(true) does nothing after a loss; the index is set and level index 1 restarted.
  EXPECT_THAT(a.analytics(), ElementsAre("analytics progression start Level_2"));
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 1);
  a.frame(kStep);
  EXPECT_TRUE(lost) << "the reload waits for a following frame";
  a.frame(kStep);
  ASSERT_FALSE(lost);
  EXPECT_FALSE(a.manager().isTutorialMode);
  EXPECT_EQ(a.timeScale(), 1.0f);
  EXPECT_FALSE(a.panelShown());
  EXPECT_EQ(GameManager::instance->gameState, GameManager::GameState::Playing);
}

TEST(EndOfAttempt, TheContinueButtonCompletesTheLevelMovesOnAndReloads) {
  Attempt a(true);
  const engine::Ref<Manager> before = &a.manager();
  a.component<engine::Button>("Hud/Continue").press();
  EXPECT_THAT(a.analytics(), ElementsAre("analytics progression complete Level_1", "analytics progression start Level_2"));
  a.frames(2, kStep);
  EXPECT_FALSE(before);
  EXPECT_FALSE(a.manager().isTutorialMode);
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 1);
}

TEST(EndOfAttempt, APenaltyBelowZeroBeforeTheCountdownRunsEndsTheAttemptOnItsFirstRunningFrame) {
  Attempt a(true);
  a.manager().countdownSeconds = -4.0f;
  a.frames(3, kStep);
  EXPECT_EQ(a.component<engine::UiText>("Hud/Countdown/CountdownText").text, "04:00");
  EXPECT_FALSE(a.manager().gameEnded());
  a.manager().isAllOtherCarGenerated = true;
  a.manager().isGameStarted = true;
  a.frame(kStep);
  EXPECT_TRUE(a.manager().gameEnded());
  EXPECT_EQ(a.manager().countdownSeconds, 0.0f);
}

}  // namespace
