/*
 * Feeds the script's due events to the tracker through a cursor that only moves forward, then has
 * the tracker build the frame's list.
 */
#include "platform/input/ScriptTouchSource.h"

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-6;
}

void ScriptTouchSource::sample(double time, TouchList& out) {
  const auto& events = script_.events();
  // Several events can fall due in one frame: moves at 0.501 and 0.510 both apply at time 0.516,
  // and the list shows the second position.
  while (next_ < events.size() && events[next_].time <= time + kTimeSlack) {
    const TouchScriptEvent& ev = events[next_++];
    switch (ev.action) {
      case TouchAction::Down: tracker_.down(ev.finger, ev.position); break;
      case TouchAction::Move: tracker_.move(ev.finger, ev.position); break;
      case TouchAction::Up: tracker_.up(ev.finger); break;
    }
  }
  tracker_.sample(out);
}

}  // namespace engine
