/*
 * Checks what the vibration queue records at the moment entries are added; no frame is run, so
 * nothing leaves the queue again. The recorder is installed as the services before a queue is
 * created, because creating one obtains the vibrator. Both tests end by clearing the static
 * vibrator pointer, which would otherwise outlive the local recorder.
 */
#include <gtest/gtest.h>

#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "platform/core/World.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/Services.h"

namespace {

// One call to add() and the state expected straight after it. The count climbs 1, 2, 3 and then
// stays at 3 once the queue has closed.
struct Add {
  float delay;
  bool isLast;
  std::size_t queuedAfter;
  bool closedAfter;
};

TEST(VibrationQueue, AnAcceptedLastEntryClosesTheQueueForGood) {
  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped(recorder);
  engine::World world;
  auto& queue = world.createObject("Vibration").addComponent<VibrationManager>();
  const Add adds[] = {
      {0.0f, false, 1, false},
      {0.2f, false, 2, false},
      {1.0f, true, 3, true},
      // Ignored whatever their flags.
      {0.0f, false, 3, true},
      {1.0f, true, 3, true},
  };
  for (const Add& a : adds) {
    queue.add(a.delay, VibrationUtility::ShortVibration, a.isLast);
    EXPECT_EQ(queue.queuedCount(), a.queuedAfter) << a.delay << " " << a.isLast;
    EXPECT_EQ(queue.closed(), a.closedAfter) << a.delay << " " << a.isLast;
  }
  VibrationUtility::vibrator = nullptr;
}

TEST(VibrationQueue, CreatingAQueueObtainsTheVibratorAgain) {
  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped(recorder);
  engine::World world;
  world.createObject("A").addComponent<VibrationManager>();
  world.createObject("B").addComponent<VibrationManager>();
  // Two queues give two init lines: the second does not reuse the pointer the first one obtained.
  EXPECT_EQ(recorder.lines("vibrator"), (std::vector<std::string>{"vibrator init", "vibrator init"}));
  EXPECT_EQ(VibrationUtility::vibrator, &recorder.vibrator());
  VibrationUtility::vibrator = nullptr;
}

}  // namespace
