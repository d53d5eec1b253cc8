/*
 * Queues vibration actions under a lock and hands the oldest to the play controller, one a frame,
 * to run after its own delay. That delay counts from the frame the entry leaves the queue, not
 * from the call to add.
 */
#include "game/haptics/VibrationManager.h"

#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "platform/content/ComponentRegistry.h"

void VibrationManager::add(float argDelay, Action argAction, bool argIsLast) {
  std::lock_guard<std::mutex> guard(queueLock);
  // The flag is set only after this check, so the closing entry itself is still queued and later
  // ones are dropped.
  if (_isLast) return;
  _isLast = argIsLast;
  vibsQueue.push_back(Entry{argDelay, std::move(argAction), argIsLast});
}

void VibrationManager::onCreate() { VibrationUtility::init(); }

void VibrationManager::onFrame() {
  std::lock_guard<std::mutex> guard(queueLock);
  if (vibsHead == vibsQueue.size()) return;
  // Reached before the entry leaves the queue, so a missing play controller loses nothing.
  Manager& manager = *Manager::instance;
  // Moved out first, since the clear or erase below destroys its slot.
  Entry entry = std::move(vibsQueue[vibsHead++]);
  if (vibsHead == vibsQueue.size()) {
    vibsQueue.clear();
    vibsHead = 0;
  } else if (vibsHead > vibsQueue.size() / 2) {
    // With five entries, the third removal makes the head 3, above 5 / 2 = 2, so three used slots
    // go and two entries remain.
    vibsQueue.erase(vibsQueue.begin(), vibsQueue.begin() + static_cast<std::ptrdiff_t>(vibsHead));
    vibsHead = 0;
  }
  manager.startSequence(manager.delayCallCore(entry.delay, std::move(entry.action), false));
}

std::size_t VibrationManager::queuedCount() {
  std::lock_guard<std::mutex> guard(queueLock);
  return vibsQueue.size() - vibsHead;
}

bool VibrationManager::closed() {
  std::lock_guard<std::mutex> guard(queueLock);
  return _isLast;
}

ENGINE_REGISTER_COMPONENT(VibrationManager)
