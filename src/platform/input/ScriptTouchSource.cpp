/*
 * Applies the script events that are due to the tracker, then has it build the frame's list,
 * reading one event ahead.
 */
#include "platform/input/ScriptTouchSource.h"

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-6;
}

void ScriptTouchSource::sample(double time, TouchList& out) {
  while (!done_) {
    if (!pending_) {
      TouchScriptEvent read;
      if (!script_.next(read)) {
        done_ = true;
        break;
      }
      pending_ = read;
    }
    // An event not yet due waits in pending_ for a later sample.
    if (pending_->time > time + kTimeSlack) break;
    const TouchScriptEvent ev = *pending_;
    pending_.reset();
    switch (ev.action) {
      case TouchAction::Down: tracker_.down(ev.finger, ev.position); break;
      case TouchAction::Move: tracker_.move(ev.finger, ev.position); break;
      case TouchAction::Up: tracker_.up(ev.finger); break;
    }
  }
  tracker_.sample(out);
}

}  // namespace engine
