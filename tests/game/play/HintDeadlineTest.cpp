// The normal attempt's hint goes two seconds of scaled time after each running
// frame asks for it. The asks are kept as deadlines: the hint must go on
// exactly the frame a plain two-second wait would end, and a frozen game (time
// scale 0 behind the game-over panel) must pile up nothing.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <functional>

#include "Sanitizers.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "platform/core/World.h"

#if BR_TESTS_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

using gametest::GameScene;

// Bytes the process holds on the heap now.
std::size_t heapInUse() {
#if BR_TESTS_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // small blocks and mapped ones
#endif
}

// A normal attempt (the tutorial is the first of a process), its hint up and
// the countdown not yet running.
struct NormalAttempt : GameScene {
  NormalAttempt() {
    frame(1.0f / 60.0f);
    world.loadScene("Play");
    frame(1.0f / 60.0f);
  }
  Manager& manager() { return *Manager::instance; }
  bool hintUp() { return object("Hud/TutorialHint").activeItself(); }
  void startCountdown() {
    manager().countdownSeconds = 1e6f;  // never runs out here
    manager().isAllOtherCarGenerated = true;
    manager().isGameStarted = true;
  }
};

// The frame, counted from the first one the countdown runs, on which a plain
// 2-second scaled wait asked for on that frame ends, for a list of frame times.
int plainWaitEnds(const std::vector<float>& steps) {
  NormalAttempt p;
  int ended = -1;
  p.frame(steps[0]);
  p.manager().delayCall(
      2.0f, [&] { ended = 0; }, true);
  for (std::size_t f = 1; f < steps.size() && ended < 0; ++f) {
    p.frame(steps[f]);
    if (ended == 0) ended = static_cast<int>(f);
  }
  return ended;
}

std::vector<float> stepsOf(std::initializer_list<float> pattern, int count) {
  std::vector<float> steps;
  for (int i = 0; steps.size() < static_cast<std::size_t>(count); ++i) steps.push_back(pattern.begin()[i % pattern.size()]);
  return steps;
}

TEST(HintDeadline, TheHintGoesOnExactlyTheFrameAPlainTwoSecondWaitEnds) {
  // Steps landing on the deadline exactly, crossing it, irregular, and a long
  // frame across it.
  const std::vector<std::vector<float>> cases = {
      stepsOf({0.25f}, 40),       stepsOf({0.3f}, 40), stepsOf({1.0f / 60.0f}, 300), stepsOf({0.01f, 0.05f, 0.125f, 0.0f}, 200),
      stepsOf({1.75f, 0.5f}, 10),
  };
  for (const auto& steps : cases) {
    const int ends = plainWaitEnds(steps);
    ASSERT_GT(ends, 0);
    NormalAttempt p;
    p.startCountdown();
    int hidden = -1;
    for (std::size_t f = 0; f < steps.size() && hidden < 0; ++f) {
      p.frame(steps[f]);
      if (!p.hintUp()) hidden = static_cast<int>(f);
    }
    EXPECT_EQ(hidden, ends) << "first step " << steps[0];
    // Every later running frame asked again: shown once more, it goes with the
    // next frame's end (at an even step, where each ask ends one frame after
    // the one before).
    if (std::adjacent_find(steps.begin(), steps.end(), std::not_equal_to<>()) != steps.end()) continue;
    p.object("Hud/TutorialHint").setActive(true);
    p.frame(steps[static_cast<std::size_t>(ends) + 1]);
    EXPECT_FALSE(p.hintUp()) << "first step " << steps[0];
  }
}

TEST(HintDeadline, AsksWhileTimeStandsStillAreNotKeptAndTheHintGoesOnTimeAfter) {
  NormalAttempt p;
  p.startCountdown();
  p.frames(30, 1.0f / 60.0f);  // 0.5 s of asks
  p.world.time().timeScale = 0.0f;
  p.frames(600, 1.0f / 60.0f);  // ten seconds frozen
  EXPECT_TRUE(p.hintUp()) << "no scaled time passed";
  p.world.time().timeScale = 1.0f;
  // The first ask (the countdown's first frame) ends 2 s of scaled time after
  // it: 1.5 s on.
  int hidden = -1;
  for (int f = 1; f <= 200 && hidden < 0; ++f) {
    p.frame(1.0f / 60.0f);
    if (!p.hintUp()) hidden = f;
  }
  EXPECT_NEAR(hidden, 90, 1);
}

TEST(HintDeadline, PendingWorkStaysFlatOverMinutesRunningOrFrozen) {
  for (float timeScale : {1.0f, 0.0f}) {
    NormalAttempt p;
    p.startCountdown();
    p.frames(60, 1.0f / 60.0f);
    p.world.time().timeScale = timeScale;
    p.frames(3600, 1.0f / 60.0f);  // a minute: whatever grows once has grown
    p.logLines.clear();
    p.logLines.shrink_to_fit();
    const std::size_t sequences = p.world.runningSequenceCount();
    const std::size_t heap = heapInUse();
    p.frames(10 * 3600, 1.0f / 60.0f);  // ten minutes more
    p.logLines.clear();
    p.logLines.shrink_to_fit();
    EXPECT_EQ(p.world.runningSequenceCount(), sequences) << timeScale;
    // A deadline kept per frame would hold 36000 of 8 bytes.
    const std::size_t grown = heapInUse() > heap ? heapInUse() - heap : 0;
    EXPECT_LT(grown, 16u * 1024u) << "bytes grown over ten minutes at time scale " << timeScale;
    p.world.time().timeScale = 1.0f;
    p.object("Hud/TutorialHint").setActive(true);
    p.frames(150, 1.0f / 60.0f);
    EXPECT_FALSE(p.hintUp()) << "the hint still goes once time runs";
  }
}

// Switching the play controller off ends its waits; switched on again, a running countdown asks
// anew and the hint goes two seconds later.
TEST(HintDeadline, AfterThePlayControllerIsSwitchedOffAndOnTheHintGoesTwoSecondsLater) {
  NormalAttempt p;
  p.startCountdown();
  p.frames(30, 0.25f);
  ASSERT_FALSE(p.hintUp());
  engine::SceneObject& controller = p.manager().sceneObject();
  controller.setActive(false);
  p.frames(3, 0.25f);
  controller.setActive(true);
  p.object("Hud/TutorialHint").setActive(true);
  p.frames(7, 0.25f);
  EXPECT_TRUE(p.hintUp());
  p.frames(3, 0.25f);
  EXPECT_FALSE(p.hintUp());
}

}  // namespace
