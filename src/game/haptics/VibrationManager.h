#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Component.h"

// The play scene's vibration queue. Entries leave it one per frame as real-time delayed calls
// on the play controller, so patterns play on while the game is frozen. An accepted entry
// flagged last closes the queue for good.
class VibrationManager : public engine::Component {
  ENGINE_COMPONENT(VibrationManager, 0)
 public:
  using Action = std::function<void()>;

  struct Entry {
    float delay;
    Action action;
    bool isLast;
  };

  void add(float argDelay, Action argAction, bool argIsLast);

  void onCreate() override;
  void onFrame() override;

  std::size_t queuedCount();
  bool closed();

 private:
  std::mutex queueLock;
  // First in, first out: entries from vibsHead on are waiting. A vector reused in place, so
  // queueing during play touches the heap only when a burst outgrows every earlier one.
  std::vector<Entry> vibsQueue;
  std::size_t vibsHead = 0;
  bool _isLast = false;
};
