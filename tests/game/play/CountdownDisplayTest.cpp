/*
 * Checks how the countdown's text, colours and size follow the remaining time in the full game
 * scene. Tests write countdownSeconds straight into the play controller, run frames and read the
 * two text objects back. Below 10 s both turn magenta and the number pulses; from 10 s up the
 * scene's own look returns. Except in the freeze test the countdown is not running, so the time
 * stays as it was set.
 */
#include <gtest/gtest.h>

#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "platform/ui/UiText.h"

namespace {

using gametest::GameScene;

// These must equal the colours the scene gives the two texts. They differ from each other, so
// restoring one text with the other's colour would be noticed.
const engine::Color kSceneTextColor{0.2f, 0.8f, 0.3f, 1.0f};
const engine::Color kSceneLabelColor{0.9f, 0.9f, 0.9f, 0.5f};
const engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

struct Display : GameScene {
  // The instance must exist when this is called, and it is looked up anew each time.
  Manager& manager() { return *Manager::instance; }
  engine::UiText& text() { return component<engine::UiText>("Hud/Countdown/CountdownText"); }
  engine::UiText& label() { return component<engine::UiText>("Hud/Countdown/CountdownLabel"); }
  float scale() { return text().transform().localScale().x; }
};

TEST(CountdownDisplay, TextColourAndSizeFollowTheRemainingTime) {
  struct Case {
    float seconds;
    const char* text;
    bool alarm;
  };
  // The limit is strict: 10.0 still has the scene's look and 9.99 is an alarm. Below zero the text
  // shows the magnitude, yet the alarm stays on.
  const Case cases[] = {
      {30.0f, "30:00", false}, {10.0f, "10:00", false}, {10.5f, "10:50", false}, {9.99f, "09:99", true},
      {0.25f, "00:25", true},  {0.0f, "00:00", true},   {-2.5f, "02:50", true},
  };
  for (const Case& c : cases) {
    Display d;
    d.manager().countdownSeconds = c.seconds;  // not running: nobody has touched or generated
    d.frame(1.0f / 60.0f);
    EXPECT_EQ(d.text().text, c.text) << c.seconds;
    EXPECT_EQ(d.text().color, c.alarm ? kMagenta : kSceneTextColor) << c.seconds;
    EXPECT_EQ(d.label().color, c.alarm ? kMagenta : kSceneLabelColor) << c.seconds;
    // After a single alarm frame the pulse timer is still at rest, so the size is 1.3 x 0, raised
    // to the minimum of 0.95.
    EXPECT_FLOAT_EQ(d.scale(), c.alarm ? 0.95f : 1.0f) << c.seconds;
  }
}

TEST(CountdownDisplay, TheAlarmPulseFallsFromTheTimerAndWrapsEveryFourTenths) {
  // Frames of 1/32 s: the timer starts at rest (0), falls by 1/32 per frame and jumps back to
  // 0.2 once below -0.2; the size is 1.3 x |timer / 0.2|, never below 0.95.
  const float expected[] = {0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 1.015625f, 1.21875f, 1.3f,  1.096875f, 0.95f, 0.95f,
                            0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f,     0.95f,    0.95f, 1.1375f,   1.3f,  1.096875f};
  Display d;
  d.manager().countdownSeconds = 5.0f;
  // Frame i shows the timer after i steps. Frame 5 gives 1.3 x (5/32) / 0.2 = 1.0156; on frame 7
  // the timer would be -0.219, so it restarts at 0.2 and the size is 1.3.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    d.frame(1.0f / 32.0f);
    EXPECT_NEAR(d.scale(), expected[i], 1e-4f) << "frame " << i;
  }
}

TEST(CountdownDisplay, ABonusBackToTenSecondsRestoresTheSceneLookAtOnce) {
  Display d;
  d.manager().countdownSeconds = 9.5f;
  d.frames(5, 1.0f / 32.0f);
  ASSERT_EQ(d.text().color, kMagenta);
  // Hidden by hand to show that leaving the alarm also switches the text object back on.
  d.object("Hud/Countdown/CountdownText").setActive(false);
  d.manager().countdownSeconds = 10.5f;
  d.frame(1.0f / 32.0f);
  EXPECT_EQ(d.text().color, kSceneTextColor);
  EXPECT_EQ(d.label().color, kSceneLabelColor);
  EXPECT_EQ(d.scale(), 1.0f);
  EXPECT_TRUE(d.object("Hud/Countdown/CountdownText").activeItself());
  EXPECT_EQ(d.text().text, "10:50");
  // The pulse keeps its phase for the next alarm: five frames in, 1.3 x (5/32) / 0.2.
  d.manager().countdownSeconds = 9.0f;
  d.frame(1.0f / 32.0f);
  EXPECT_NEAR(d.scale(), 1.015625f, 1e-4f);
}

TEST(CountdownDisplay, TheRememberedColoursAreTheScenesEvenIfTheFirstFrameIsAnAlarm) {
  Display d;
  // The alarm is on from the first frame, so the colours have to be remembered before magenta is
  // written. Otherwise magenta would come back as the scene's colour at 25 s.
  d.manager().countdownSeconds = 3.0f;
  d.frame(1.0f / 60.0f);
  ASSERT_EQ(d.text().color, kMagenta);
  d.manager().countdownSeconds = 25.0f;
  d.frame(1.0f / 60.0f);
  EXPECT_EQ(d.text().color, kSceneTextColor);
  EXPECT_EQ(d.label().color, kSceneLabelColor);
}

TEST(CountdownDisplay, AFrozenGameHoldsTheCountdownAndThePulse) {
  Display d;
  d.manager().countdownSeconds = 8.0f;
  // The countdown runs only with both flags set; without them the unchanged seconds at the end
  // would prove nothing about freezing.
  d.manager().isGameStarted = true;
  d.manager().isAllOtherCarGenerated = true;
  d.frames(3, 1.0f / 32.0f);
  const float seconds = d.manager().countdownSeconds;
  d.world.time().timeScale = 0.0f;
  d.frames(2, 1.0f / 32.0f);  // the first frozen frame still shows the last pulse step
  const float frozen = d.scale();
  d.frames(10, 1.0f / 32.0f);
  EXPECT_EQ(d.manager().countdownSeconds, seconds);
  EXPECT_EQ(d.scale(), frozen);
}

}  // namespace
