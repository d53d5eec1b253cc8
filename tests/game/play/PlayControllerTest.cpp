/*
 * Exercises the play controller by writing its public state, running frames of a known length and
 * reading back that state, the on-screen texts and the objects it switches. Play runs the first
 * frame in its constructor, so its tests begin with the controller already set up. A scene load
 * replaces the controller, which is why manager() looks it up on each call; loading is also how a
 * test gets from the tutorial to a normal attempt. Steps of 0.125 s are exact in binary and keep
 * the sums simple.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/input/InputController.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/traffic/OtherCarGenerator.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/UiText.h"

namespace {

using gametest::GameScene;
using ::testing::ElementsAre;

constexpr float kStep = 1.0f / 60.0f;

struct Play : GameScene {
  Play() { frame(kStep); }
  Manager& manager() { return *Manager::instance; }
  std::string text(std::string_view path) { return component<engine::UiText>(path).text; }
  // What the traffic generator does at the start of an attempt, reduced to the shared state.
  void generated(float seconds) {
    manager().countdownSeconds = seconds;
    manager().isAllOtherCarGenerated = true;
  }
};

TEST(PlayController, TheFirstAttemptOfAProcessIsTheTutorialAndEveryReloadIsNormal) {
  struct Expect {
    bool tutorial;
    const char* activePath;
    const char* inactivePath;
  };
  const Expect attempts[] = {
      {true, "TutorialPath", "RoadPath"},
      {false, "RoadPath", "TutorialPath"},
      {false, "RoadPath", "TutorialPath"},
  };
  Play p;
  for (const Expect& e : attempts) {
    Manager& m = p.manager();
    // The Ref turns false once its object is destroyed, which shows that the reload made a new
    // controller. For the same reason the plain reference m must not be used after loadScene, so
    // each pass fetches it again.
    const engine::Ref<Manager> previous = &m;
    EXPECT_EQ(m.isTutorialMode, e.tutorial);
    EXPECT_TRUE(Manager::isShowedTutorial);
    EXPECT_TRUE(p.object(e.activePath).activeItself()) << e.activePath;
    EXPECT_FALSE(p.object(e.inactivePath).activeItself()) << e.inactivePath;
    engine::Path* chosen = p.object(e.activePath).getComponent<engine::Path>();
    EXPECT_EQ(p.component<engine::PathFollower>("Player").path.get(), chosen);
    EXPECT_EQ(p.component<engine::PathFollower>("Chase").path.get(), chosen);
    EXPECT_EQ(p.component<OtherCarGenerator>("Generator").targetSpline.get(), chosen);
    // A frozen end of attempt does not carry over into the next.
    p.world.time().timeScale = 0.0f;
    p.world.loadScene(p.world.activeSceneName());
    p.frame(kStep);
    EXPECT_FALSE(previous) << "the reload replaced the play controller";
    EXPECT_EQ(p.world.time().timeScale, 1.0f);
  }
}

// Uses GameScene directly, because Play's constructor would already have run the frame whose
// effect on the input listeners is checked here.
TEST(PlayController, BeforeItsFirstFrameItSetsTheFollowSpeedAndListensToTheInput) {
  GameScene s;
  Manager& m = *Manager::instance;
  EXPECT_EQ(m.currentSpeed, Manager::CarParameter::initSpeed);
  EXPECT_EQ(m.OnGameOver.listenerCount(), 2u) << "the do-nothing listener, then the game-over listener";
  EXPECT_EQ(m.OnGameClear.listenerCount(), 1u);
  auto& input = s.component<InputController>("Input");
  EXPECT_EQ(input.OnInput.listenerCount(), 0u);
  s.frame(kStep);
  EXPECT_EQ(input.OnInput.listenerCount(), 1u);
  EXPECT_EQ(input.OnInputNone.listenerCount(), 1u);
  EXPECT_EQ(s.component<engine::PathFollower>("Player").followSpeed, 100.0f);
}

TEST(PlayController, TheCountdownRunsOnlyOnceStartedAndGenerated) {
  struct Case {
    bool started, generated;
    float after;
  };
  // Four frames of 0.125 s take off 0.5 s, from 20 to 19.5, and only when both flags are set.
  const Case cases[] = {{false, false, 20.0f}, {true, false, 20.0f}, {false, true, 20.0f}, {true, true, 19.5f}};
  for (const Case& c : cases) {
    Play p;
    p.manager().countdownSeconds = 20.0f;
    p.manager().isGameStarted = c.started;
    p.manager().isAllOtherCarGenerated = c.generated;
    p.frames(4, 0.125f);
    EXPECT_FLOAT_EQ(p.manager().countdownSeconds, c.after) << c.started << c.generated;
  }
}

TEST(PlayController, CountersAndLevelTextAreWrittenEveryFrame) {
  Play p;
  EXPECT_EQ(p.text("Hud/CrashText"), "0");
  EXPECT_EQ(p.text("Hud/DamageText"), "0");
  EXPECT_EQ(p.text("Hud/LevelText"), "LEVEL0");
  p.manager().crashTotalCount = 12;
  p.manager().damageCount = 3;
  GameManager::GameManagerUtility::SetLevelIndex(1);
  p.frame(kStep);
  EXPECT_EQ(p.text("Hud/CrashText"), "12");
  EXPECT_EQ(p.text("Hud/DamageText"), "3");
  EXPECT_EQ(p.text("Hud/LevelText"), "LEVEL1");
}

TEST(PlayController, TheTutorialHintDisappearsTwoSecondsAfterTheCountdownStartsInNormalPlayOnly) {
  for (bool tutorial : {true, false}) {
    Play p;
    if (!tutorial) {
      p.world.loadScene("Play");
      p.frame(kStep);
    }
    ASSERT_EQ(p.manager().isTutorialMode, tutorial);
    p.frames(60, kStep);
    EXPECT_TRUE(p.object("Hud/TutorialHint").activeItself()) << "before the countdown runs";
    p.generated(30.0f);
    p.manager().isGameStarted = true;
    // 119 frames make about 1.98 s, just short of the two seconds, and three more make about 2.03
    // s, which leaves room for the rounding of 1/60. The 30 s countdown outlasts the whole test,
    // so it does not run out meanwhile.
    p.frames(119, kStep);
    EXPECT_TRUE(p.object("Hud/TutorialHint").activeItself());
    p.frames(3, kStep);
    EXPECT_EQ(p.object("Hud/TutorialHint").activeItself(), tutorial);
    p.frames(60, kStep);
    EXPECT_EQ(p.object("Hud/TutorialHint").activeItself(), tutorial);
  }
}

// The timer falls from 0.5 to 0.125 in three frames and to 0 in the fourth, where the count of 3
// survives. The fifth takes it below 0; then the count is cleared and the timer set back to 0.
TEST(PlayController, AChainOfRamsBreaksHalfASecondAfterTheLastRam) {
  Play p;
  p.manager().crashContinueCount = 3.0f;
  p.manager().crashContinueTimer = 0.5f;
  p.frames(3, 0.125f);
  EXPECT_FLOAT_EQ(p.manager().crashContinueTimer, 0.125f);
  EXPECT_EQ(p.manager().crashContinueCount, 3.0f);
  p.frame(0.125f);
  EXPECT_EQ(p.manager().crashContinueTimer, 0.0f);
  EXPECT_EQ(p.manager().crashContinueCount, 3.0f) << "exactly 0 is not below 0";
  p.frame(0.125f);
  EXPECT_EQ(p.manager().crashContinueCount, 0.0f);
  EXPECT_EQ(p.manager().crashContinueTimer, 0.0f);
}

TEST(PlayController, FingerTravelDecaysToZero) {
  Play p;
  p.manager().totalMoveLength = 0.3f;
  p.frame(0.125f);
  EXPECT_FLOAT_EQ(p.manager().totalMoveLength, 0.175f);
  p.frames(2, 0.125f);
  EXPECT_EQ(p.manager().totalMoveLength, 0.0f);
}

TEST(PlayController, TheClearCountIsReachedWithoutEndingTheAttempt) {
  Play p;
  p.manager().clearCrashOtherCarNum = 30;
  p.manager().crashTotalCount = 29;
  EXPECT_FALSE(p.manager().IsGameClear());
  p.manager().crashTotalCount = 30;
  EXPECT_TRUE(p.manager().IsGameClear());
  p.frames(10, kStep);
  EXPECT_FALSE(p.manager().gameEnded());
}

TEST(PlayController, PastSecondsAccumulateScaledTimeUntilTakenAndReset) {
  Play p;
  Manager& m = p.manager();
  // SetPastSeconds returns the time gathered so far and replaces it with its argument; this first
  // call drops what earlier frames added. AddPastSeconds returns the new sum. At half time scale
  // four frames add only 0.25, so 0.75 grows to 1.0 before the last set.
  m.SetPastSeconds(0.0f);
  p.frames(20, 0.125f);
  EXPECT_FLOAT_EQ(m.SetPastSeconds(0.0f), 2.5f);
  EXPECT_FLOAT_EQ(m.AddPastSeconds(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(m.AddPastSeconds(0.5f), 0.75f);
  p.world.time().timeScale = 0.5f;
  p.frames(4, 0.125f);
  EXPECT_FLOAT_EQ(m.SetPastSeconds(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(m.AddPastSeconds(0.0f), 1.0f);
}

TEST(PlayController, DelayedCallsWaitScaledOrRealTimeAndNeverEndWithinTheCall) {
  struct Case {
    float delay;
    bool scaled;
    float timeScale;
    int firesOnFrame;  // counted from the frame after the call; -1: not within 40 frames
  };
  // A delay of 0.5 s takes four frames of 0.125 s. At time scale 0.5 a scaled wait gains 0.0625 s
  // per frame and needs eight, while a real-time wait still needs four.
  const Case cases[] = {
      {0.0f, true, 1.0f, 1},
      {0.0f, false, 1.0f, 1},
      {0.5f, true, 1.0f, 4},
      {0.5f, false, 1.0f, 4},
      {0.5f, true, 0.5f, 8},
      {0.5f, false, 0.5f, 4},
      {0.5f, true, 0.0f, -1},
      {0.5f, false, 0.0f, 4},
      // Nothing remains to wait for, so even a frozen game ends it on the next frame.
      {0.0f, true, 0.0f, 1},
  };
  for (const Case& c : cases) {
    Play p;
    p.world.time().timeScale = c.timeScale;
    p.frame(0.125f);  // the new time scale is in force from here
    int fired = 0;
    int firedOn = -1;
    p.manager().delayCall(
        c.delay, [&] { ++fired; }, c.scaled);
    EXPECT_EQ(fired, 0);
    for (int f = 1; f <= 40 && firedOn < 0; ++f) {
      p.frame(0.125f);
      if (fired) firedOn = f;
    }
    EXPECT_EQ(firedOn, c.firesOnFrame) << c.delay << " " << c.scaled << " " << c.timeScale;
    // Ten more frames would reveal a call that repeats. The check allows zero as well, because the
    // frozen scaled wait does not fire.
    p.frames(10, 0.125f);
    EXPECT_LE(fired, 1);
  }
}

}  // namespace
