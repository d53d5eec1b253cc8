/*
 * Queues finger events in slots, ordered by touch-down, and turns them into one frame's touch
 * list. Events edit only the slot its finger still holds; sample() then derives each phase from
 * the slot's flags and removes finished slots. A finger can own several slots between samples, at
 * most one of them held.
 */
#include "platform/input/TouchTracker.h"

namespace engine {

int TouchTracker::findHeld(int finger) const {
  for (int i = 0; i < count_; ++i) {
    const Slot& s = slots_[static_cast<size_t>(i)];
    if (s.finger == finger && !s.lifted && !s.cancelled) return i;
  }
  return -1;
}

void TouchTracker::down(int finger, Vec2 position) {
  if (const int i = findHeld(finger); i >= 0) {
    slots_[static_cast<size_t>(i)].position = position;
    return;
  }
  // Lifted slots count towards the limit until sample() drops them.
  if (count_ == kCapacity) return;  // more fingers than any screen reports; drop the extra one
  Slot& s = slots_[static_cast<size_t>(count_++)];
  s = Slot{};
  s.finger = finger;
  s.position = position;
  s.reported = position;
}

void TouchTracker::move(int finger, Vec2 position) {
  if (const int i = findHeld(finger); i >= 0) slots_[static_cast<size_t>(i)].position = position;
}

void TouchTracker::up(int finger) {
  if (const int i = findHeld(finger); i >= 0) slots_[static_cast<size_t>(i)].lifted = true;
}

void TouchTracker::cancel(int finger) {
  if (const int i = findHeld(finger); i >= 0) slots_[static_cast<size_t>(i)].cancelled = true;
}

void TouchTracker::cancelAll() {
  for (int i = 0; i < count_; ++i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    // A finger already lifted still gets its Ended.
    if (!s.lifted) s.cancelled = true;
  }
}

void TouchTracker::sample(TouchList& out) {
  out.clear();
  // Slots that are listed with their last phase this frame are dropped after the loop, so a finger
  // that went down again waits behind its own ending touch (two touches never share an id).
  std::array<bool, kCapacity> drop{};
  for (int i = 0; i < count_; ++i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    bool waiting = false;
    // Slots marked in drop still block here, since they leave only after the loop.
    for (int j = 0; j < i && !waiting; ++j) waiting = slots_[static_cast<size_t>(j)].finger == s.finger;
    if (waiting) continue;

    Touch t;
    t.fingerId = s.finger;
    t.position = s.position;
    if (!s.shown) {
      if (s.cancelled) {
        drop[static_cast<size_t>(i)] = true;
        continue;
      }
      s.shown = true;
      t.phase = TouchPhase::Began;
    } else {
      // Net movement since the last listing: from x 10 to 14 and back to 13 gives 3.
      t.deltaPosition = s.position - s.reported;
      if (s.cancelled || s.lifted) {
        t.phase = s.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
        drop[static_cast<size_t>(i)] = true;
      } else {
        t.phase = t.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    s.reported = s.position;
    out.push(t);
  }

  int kept = 0;
  // Since kept never passes i, copying forward in place overwrites no unread slot and preserves
  // touch-down order.
  for (int i = 0; i < count_; ++i)
    if (!drop[static_cast<size_t>(i)]) slots_[static_cast<size_t>(kept++)] = slots_[static_cast<size_t>(i)];
  count_ = kept;
}

}  // namespace engine
