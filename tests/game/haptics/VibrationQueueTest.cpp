/*
 * Follows entries from add() to the vibrator, frame by frame, in a loaded game scene. The queue
 * hands over one entry per frame, and the entry's delay then runs in real time on the play
 * controller. The timeline keeps each pulse as a frame number, counted from 0 after mark(), and a
 * length. Tests that compare frame numbers therefore call mark() right before they add entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/scene/VibrationTimeline.h"

namespace {

using gametest::GameScene;
using gametest::VibrationTimeline;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Pulse = VibrationTimeline::Pulse;

// Exact in binary: 0.2 s of real time is 3.2 frames, so a 0.2 s wait ends on the 4th frame.
constexpr float kStep = 1.0f / 16.0f;

struct Queue : GameScene {
  Queue() { frame(kStep); }
  VibrationManager& queue() { return component<VibrationManager>("Vibration"); }
  void mark() { timeline.mark(); }
  const std::vector<Pulse>& fired() const { return timeline.pulses(); }
  VibrationTimeline timeline{*this};
};

TEST(VibrationQueue, OneEntryLeavesPerFrameAndItsDelayCountsFromThen) {
  Queue q;
  q.mark();
  // The chase car's catch: four middle vibrations 0.2 s apart.
  for (float delay : {0.0f, 0.2f, 0.4f, 0.6f}) q.queue().add(delay, VibrationUtility::MiddleVibration, false);
  std::vector<std::size_t> left;
  for (int f = 0; f < 4; ++f) {
    q.frame(kStep);
    left.push_back(q.queue().queuedCount());
  }
  EXPECT_THAT(left, ElementsAre(3u, 2u, 1u, 0u));
  // The 0.4 s wait is 6.4 frames and ends on the 7th, so the entry that left on frame 2 fires on
  // 9. The 0.6 s wait takes 10 frames, from 3 to 13, which lies within the 16 frames run.
  q.frames(12, kStep);
  // Entry i leaves on frame i and fires once its delay has passed, never on the frame it left.
  EXPECT_THAT(q.fired(), ElementsAre(Pulse{1, 150}, Pulse{5, 150}, Pulse{9, 150}, Pulse{13, 150}));
}

TEST(VibrationQueue, EntriesQueuedBeforeTheLastOneStillFireAheadOfIt) {
  Queue q;
  q.mark();
  q.queue().add(0.0f, VibrationUtility::MiddleVibration, false);
  q.queue().add(0.2f, VibrationUtility::MiddleVibration, false);
  q.queue().add(1.0f, VibrationUtility::VeryLongVibration, true);
  q.queue().add(0.0f, VibrationUtility::ShortVibration, false);  // a later crash: ignored
  q.frames(30, kStep);
  // The last entry leaves third, on frame 2, and its 1 s is exactly 16 frames, hence 18. The
  // ignored short vibration would show up as an extra pulse of 60.
  EXPECT_THAT(q.fired(), ElementsAre(Pulse{1, 150}, Pulse{5, 150}, Pulse{18, 720}));
}

TEST(VibrationQueue, HandedOverEntriesFireInRealTimeWhileTheGameIsFrozen) {
  Queue q;
  q.world.time().timeScale = 0.0f;
  q.frame(kStep);
  q.mark();
  q.queue().add(0.0f, VibrationUtility::ShortVibration, false);
  q.queue().add(0.2f, VibrationUtility::ShortVibration, false);
  q.frames(10, kStep);
  // These are the same frames as with the game running, so neither the handing over nor the wait
  // depends on the time scale.
  EXPECT_THAT(q.fired(), ElementsAre(Pulse{1, 60}, Pulse{5, 60}));
}

TEST(VibrationQueue, AReloadEndsEntriesStillWaitingOnThePlayController) {
  Queue q;
  q.queue().add(0.5f, VibrationUtility::MiddleVibration, false);
  // One frame is enough for the entry to leave the queue. Its 0.5 s wait, 8 frames, is still
  // running when the scene is loaded, and the 20 frames that follow would show the pulse if it
  // survived.
  q.frame(kStep);
  q.world.loadScene("Play");
  q.frames(20, kStep);
  EXPECT_THAT(q.fired(), IsEmpty());
  EXPECT_EQ(q.queue().queuedCount(), 0u);
  EXPECT_FALSE(q.queue().closed()) << "the new scene's queue starts open";
}

TEST(VibrationQueue, WithoutAPlayControllerEntriesWaitInTheQueue) {
  Queue q;
  // Takes the controller away both as an active object and as the shared instance.
  q.object("Manager").setActive(false);
  Manager::instance.reset();
  q.queue().add(0.0f, VibrationUtility::ShortVibration, false);
  q.frames(3, kStep);
  EXPECT_EQ(q.queue().queuedCount(), 1u);
  EXPECT_THAT(q.fired(), IsEmpty());
}

}  // namespace
