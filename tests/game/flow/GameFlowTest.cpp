/*
 * Drives the level flow through its static calls and its buttons, and checks each step from
 * outside: the game state, which UI objects are active, the titles, the log lines and the recorded
 * service calls. Each test builds a Started scene, whose start-up already writes log lines and
 * service calls, so most tests clear both records just before the action they examine. Level
 * indices count from zero while titles, logs and analytics names count from one: index 1 is "Level
 * 2" and Level_2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/scene/GameScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace {

using gametest::GameScene;
using gametest::SceneOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = GameManager::GameState;
using Flow = GameManager::GameManagerUtility;

constexpr float kStep = 1.0f / 60.0f;

// Takes the platform as a parameter because the iPhone asks for tracking permission before
// analytics is initialised, while the Android start-up initialises it at once.
SceneOptions flowScene(engine::Platform platform = engine::Platform::Android) {
  SceneOptions o;
  o.scene = "Flow";
  o.platform = platform;
  return o;
}

// The game flow started: its first frame has run.
struct Started : GameScene {
  // The frame runs here so that a test body begins with Level 1 already started and the start-up
  // calls already recorded.
  explicit Started(SceneOptions o = flowScene()) : GameScene(o) { frame(kStep); }
  GameManager& game() { return *GameManager::instance; }
  LevelManager& levels() { return *LevelManager::instance; }
  bool active(std::string_view path) { return object(path).activeItself(); }
  std::string text(std::string_view path) { return component<engine::UiText>(path).text; }
  std::vector<std::string> analytics() { return recorder.lines("analytics"); }
};

TEST(GameFlow, StartUpActivatesSocialInitialisesAnalyticsAndStartsTheFirstLevel) {
  Started s;
  // The order is part of the check: ElementsAre fails on a missing, extra or swapped call, so
  // analytics must be initialised before the first progression event.
  EXPECT_THAT(s.recorder.lines(),
              ElementsAre("social isInitialized false", "social initialize", "social initComplete", "social activateApp",
                          "analytics initialize", "analytics progression start Level_1"));
  EXPECT_EQ(s.game().gameState, State::Playing);
  EXPECT_TRUE(s.active("GameFlow/PlayUI"));
  EXPECT_TRUE(s.active("GameFlow/AdPointer"));
  EXPECT_FALSE(s.active("GameFlow/ClearUI"));
  EXPECT_FALSE(s.active("GameFlow/OverUI"));
  EXPECT_EQ(s.text("GameFlow/PlayUI/LevelTitle"), "Level 1");
  EXPECT_THAT(s.logLines, ElementsAre("★★★ StartGame:1"));
  EXPECT_TRUE(s.object("GameFlow").keepsAcrossLoads());
}

TEST(GameFlow, SocialInitialisationStillPendingReportsTheActivationWhenItCompletes) {
  SceneOptions o = flowScene();
  // Holds the completion back, so the activation can't be reported until the test completes the
  // initialisation by hand.
  o.services.socialInitCompletesAtOnce = false;
  Started s(o);
  EXPECT_THAT(s.recorder.lines("social"), ElementsAre("social isInitialized false", "social initialize"));
  s.recorder.completeSocialInitialization();
  EXPECT_THAT(s.recorder.lines("social"),
              ElementsAre("social isInitialized false", "social initialize", "social initComplete", "social activateApp"));
}

TEST(GameFlow, OnTheIphoneEachTrackingAnswerInitialisesAnalytics) {
  const engine::TrackingAuthorization answers[] = {
      engine::TrackingAuthorization::NotDetermined, engine::TrackingAuthorization::Restricted,
      engine::TrackingAuthorization::Denied, engine::TrackingAuthorization::Authorized};
  for (auto answer : answers) {
    SceneOptions o = flowScene(engine::Platform::IPhone);
    // No answer yet: the request stays open until answerTracking below, which lets the test see
    // the state in between.
    o.services.trackingAnswer = std::nullopt;
    Started s(o);
    // The level starts without waiting for the answer, so its progression event comes before the
    // initialisation.
    EXPECT_THAT(s.analytics(), ElementsAre("analytics requestTrackingAuthorization", "analytics progression start Level_1"));
    EXPECT_FALSE(s.recorder.analyticsInitialized());
    s.recorder.answerTracking(answer);
    EXPECT_TRUE(s.recorder.analyticsInitialized()) << engine::answerName(answer);
    EXPECT_EQ(s.analytics().back(), "analytics initialize") << engine::answerName(answer);
  }
}

TEST(GameFlow, ALostLevelShowsTheFailureUiTitledByIndexPlusOne) {
  Started s;
  s.levels().currentLevelIndex = 1;
  s.levels().LoadLevel(1);
  // Drops the lines of start-up and of the load above, leaving only what the failure itself
  // writes.
  s.logLines.clear();
  s.recorder.clear();
  Flow::EndGame(false);
  EXPECT_EQ(s.game().gameState, State::GameOver);
  EXPECT_THAT(s.logLines, ElementsAre("★★★ OnLevelFailed:2", "HandleGameOver"));
  EXPECT_THAT(s.analytics(), ElementsAre("analytics progression fail Level_2"));
  EXPECT_FALSE(s.active("GameFlow/PlayUI"));
  EXPECT_TRUE(s.active("GameFlow/OverUI"));
  EXPECT_EQ(s.text("GameFlow/OverUI/Title"), "Level 2");
}

TEST(GameFlow, ACompletedLevelCelebratesThenShowsTheClearUiTwoSecondsLater) {
  Started s;
  s.logLines.clear();
  s.recorder.clear();
  Flow::EndGame(true);
  EXPECT_EQ(s.game().gameState, State::Completed);
  EXPECT_THAT(s.logLines, ElementsAre("★★★ OnLevelCompleted:1", "HandleGameCompleted"));
  EXPECT_THAT(s.analytics(), ElementsAre("analytics progression complete Level_1"));
  EXPECT_FALSE(s.active("GameFlow/PlayUI"));
  EXPECT_TRUE(s.active("GameFlow/ClearEffect"));
  // 119 frames of 1/60 s are about 1.98 s, just short of the two seconds; the 2 frames below bring
  // it to 121, about 2.02 s. Staying one frame off the boundary on each side keeps rounding of the
  // summed steps from deciding the result.
  s.frames(119, kStep);
  EXPECT_FALSE(s.active("GameFlow/ClearUI"));
  s.frames(2, kStep);
  EXPECT_TRUE(s.active("GameFlow/ClearUI"));
  EXPECT_EQ(s.text("GameFlow/ClearUI/Title"), "Level 1");
}

TEST(GameFlow, EndingALevelThatIsNotPlayingChangesNothing) {
  for (bool firstWin : {true, false}) {
    for (bool secondWin : {true, false}) {
      Started s;
      Flow::EndGame(firstWin);
      // Kept for the comparison because it depends on the first result: Completed after a win,
      // GameOver after a loss. The second call must not turn one into the other.
      const State ended = s.game().gameState;
      s.recorder.clear();
      s.logLines.clear();
      Flow::EndGame(secondWin);
      EXPECT_EQ(s.game().gameState, ended);
      EXPECT_THAT(s.recorder.calls(), IsEmpty());
      EXPECT_THAT(s.logLines, IsEmpty());
    }
  }
}

TEST(GameFlow, InPlayProgressionIsPlayingAgainWithinTheSameCallChain) {
  Started s;
  s.recorder.clear();
  s.logLines.clear();
  // No frame runs between these two calls, so the state must change inside them and not in a later
  // update.
  Flow::EndGame(true);
  Flow::StartNextGame();
  EXPECT_EQ(s.game().gameState, State::Playing);
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 1);
  EXPECT_THAT(s.analytics(), ElementsAre("analytics progression complete Level_1", "analytics progression start Level_2"));
  EXPECT_THAT(s.logLines,
              ElementsAre("★★★ OnLevelCompleted:1", "HandleGameCompleted", "Loading next level...", "★★★ StartGame:2"));
  EXPECT_EQ(s.text("GameFlow/PlayUI/LevelTitle"), "Level 2");
  // A further win in the same frame completes the newly loaded level too.
  Flow::EndGame(true);
  EXPECT_EQ(s.analytics().back(), "analytics progression complete Level_2");
  // The clear sequences still run and title the clear UI with the index current then.
  s.frames(125, kStep);
  // 125 frames are about 2.08 s, past the two-second delay. The second win wasn't followed by
  // StartNextGame, so the index is still 1 and the title reads "Level 2", although the first
  // sequence began on Level 1.
  EXPECT_TRUE(s.active("GameFlow/ClearUI"));
  EXPECT_EQ(s.text("GameFlow/ClearUI/Title"), "Level 2");
}

TEST(GameFlow, TheNextLevelAfterTheLastWrapsToTheFirst) {
  Started s;
  // SetLevelIndex only stores the index; StartGame then loads it. The list has 3 levels, so index
  // 2 is the last one, Level_3, and the next index wraps to 0.
  Flow::SetLevelIndex(2);
  Flow::StartGame();
  s.recorder.clear();
  Flow::EndGame(true);
  Flow::StartNextGame();
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 0);
  EXPECT_THAT(s.analytics(), ElementsAre("analytics progression complete Level_3", "analytics progression start Level_1"));
}

TEST(GameFlow, RetryingReloadsTheSameLevelAndHidesTheFailureUi) {
  Started s;
  Flow::EndGame(false);
  s.recorder.clear();
  s.logLines.clear();
  // The index is unchanged after a loss, so the same call that starts a level serves as the retry.
  Flow::StartGame();
  EXPECT_EQ(s.game().gameState, State::Playing);
  EXPECT_THAT(s.logLines, ElementsAre("Retrying game...", "★★★ StartGame:1"));
  EXPECT_THAT(s.analytics(), ElementsAre("analytics progression start Level_1"));
  EXPECT_TRUE(s.active("GameFlow/PlayUI"));
  EXPECT_FALSE(s.active("GameFlow/OverUI"));
}

// Each button is pressed in a fresh scene, so no case depends on the state left by the one before.
TEST(GameFlow, TheButtonsOfTheFlowUi) {
  struct Case {
    const char* button;
    const char* expected;
    State state;
  };
  const Case cases[] = {
      {"GameFlow/PlayUI/ClearButton", "analytics progression complete Level_1", State::Completed},
      {"GameFlow/PlayUI/FailButton", "analytics progression fail Level_1", State::GameOver},
      {"GameFlow/OverUI/Retry", "analytics progression start Level_1", State::Playing},
      {"GameFlow/ClearUI/Next", "analytics progression start Level_2", State::Playing},
  };
  for (const Case& c : cases) {
    Started s;
    // Both panels are hidden after start-up; they are shown here so that their buttons are pressed
    // while active. The level itself is still being played.
    s.object("GameFlow/ClearUI").setActive(true);
    s.object("GameFlow/OverUI").setActive(true);
    s.recorder.clear();
    s.component<engine::Button>(c.button).press();
    EXPECT_THAT(s.analytics(), ElementsAre(c.expected)) << c.button;
    EXPECT_EQ(s.game().gameState, c.state) << c.button;
  }
}

TEST(GameFlow, PrepareGameSetsReady) {
  Started s;
  s.game().PrepareGame();
  EXPECT_EQ(s.game().gameState, State::Ready);
  s.recorder.clear();
  // A win counts only while Playing, so in Ready it must reach no service.
  Flow::EndGame(true);
  EXPECT_THAT(s.recorder.calls(), IsEmpty());
}

TEST(GameFlow, ASecondGameFlowBroughtByASceneLoadDestroysItselfAndTheSurvivorKeepsItsState) {
  Started s;
  // Moves the survivor on to index 1 first; a newcomer that took over or reset it would show as
  // index 0.
  Flow::EndGame(true);
  Flow::StartNextGame();
  GameManager* survivor = &s.game();
  LevelManager* survivingList = &s.levels();
  s.recorder.clear();
  s.logLines.clear();
  s.world.loadScene("Flow");
  // Gives the newly loaded objects their first frame, the one in which a flow would otherwise
  // start its level.
  s.frame(kStep);
  EXPECT_EQ(&s.game(), survivor);
  EXPECT_EQ(&s.levels(), survivingList);
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 1);
  EXPECT_EQ(s.game().gameState, State::Playing);
  // The newcomer still reported an activation; it did not start a level of its own.
  EXPECT_THAT(s.recorder.lines(), ElementsAre("social isInitialized true", "social activateApp"));
  EXPECT_THAT(s.logLines, IsEmpty());
  int flows = 0;
  // Adds one for each root of that name; the comparison yields 0 or 1.
  for (engine::SceneObject* root : s.world.roots()) flows += root->name() == "GameFlow";
  EXPECT_EQ(flows, 1);
  // The survivor's UI was left alone by the newcomer.
  EXPECT_TRUE(s.object("GameFlow/PlayUI").activeItself());
}

TEST(GameFlow, SetLevelIndexStoresAnyValueWithoutLoading) {
  Started s;
  s.recorder.clear();
  Flow::SetLevelIndex(7);
  EXPECT_EQ(Flow::GetCurrentLevelIndex(), 7);
  EXPECT_THAT(s.recorder.calls(), IsEmpty());
}

TEST(GameFlow, LoadingALevelOutsideTheListReportsAnErrorAndKeepsTheCurrentLevel) {
  // With 3 levels the valid indices are 0 to 2, so 3 is the first one past the end, 7 is far past
  // it and -1 lies below the start.
  for (int index : {3, 7, -1}) {
    Started s;
    // Losing first puts the state at GameOver, so a refused load can be told from a successful
    // one, which would set Playing.
    Flow::EndGame(false);
    s.recorder.clear();
    s.logLines.clear();
    // The bad index is accepted here and refused only by the load that StartGame asks for.
    Flow::SetLevelIndex(index);
    Flow::StartGame();
    EXPECT_EQ(s.levels().currentLevel.levelNumber, 1) << index;
    EXPECT_EQ(s.text("GameFlow/PlayUI/LevelTitle"), "Level 1") << index;
    EXPECT_EQ(s.game().gameState, State::GameOver) << index;
    EXPECT_THAT(s.analytics(), IsEmpty()) << index;
    ASSERT_EQ(s.errorLines.size(), 1u) << index;
    EXPECT_EQ(s.errorLines[0],
              "LoadLevel: level index " + std::to_string(index) + " is outside the level list (3 levels); level 1 stays current");
  }
}

}  // namespace
