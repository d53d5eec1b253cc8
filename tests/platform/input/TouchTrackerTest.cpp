/*
 * Scripts finger events against a TouchTracker and checks the touch list it gives on each frame. A
 * scenario is a sequence of frames: its events go into the tracker, sample() then fills a list,
 * and that list is compared with the expected one. The tracker lives through the whole scenario,
 * so each frame's result rests on the frames before it. A separate test presses more fingers than
 * a TouchList can hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/TouchTracker.h"

namespace engine {
namespace {

using P = TouchPhase;

// One frame of a scenario: the finger events that arrive before it, then the list it must give.
struct Frame {
  // Runs before the frame's sample(), and may send several events, so a test can put a whole tap
  // into one frame.
  std::function<void(TouchTracker&)> events;
  std::vector<Touch> expected;
};

struct Scenario {
  // Becomes part of the test's name, so it must be unique in the suite and hold only characters
  // GoogleTest accepts there, with no spaces.
  std::string name;
  std::vector<Frame> frames;
};

// The zero default for delta suits touches that have just begun, stay still or lift without
// moving. The arguments are in a different order from the fields of Touch, which takes delta
// before phase.
Touch touch(int finger, P phase, Vec2 pos, Vec2 delta = Vec2(0.0f)) { return Touch{finger, pos, delta, phase}; }
// For frames without events, where a change in the list can come only from sampling again: Began
// turns Stationary, and Ended disappears.
auto none = [](TouchTracker&) {};

std::string describe(const TouchList& list) {
  std::string s;
  for (const Touch& t : list)
    s += "f" + std::to_string(t.fingerId) + " " + std::string(touchPhaseName(t.phase)) + " (" + std::to_string(t.position.x) +
         "," + std::to_string(t.position.y) + ") d(" + std::to_string(t.deltaPosition.x) + "," +
         std::to_string(t.deltaPosition.y) + "); ";
  return s.empty() ? "(empty)" : s;
}

class TouchTrackerScenario : public testing::TestWithParam<Scenario> {};

TEST_P(TouchTrackerScenario, GivesTheExpectedListEachFrame) {
  TouchTracker tracker;
  // Reused for all frames, so sample() has to replace the old contents: a touch left over would
  // fail the scenarios that end in an empty list.
  TouchList list;
  const Scenario& sc = GetParam();
  for (size_t f = 0; f < sc.frames.size(); ++f) {
    sc.frames[f].events(tracker);
    tracker.sample(list);
    TouchList expected;
    for (const Touch& t : sc.frames[f].expected) expected.push(t);
    // EXPECT rather than ASSERT lets the later frames run after a mismatch, which shows whether
    // the tracker recovers.
    EXPECT_EQ(list, expected) << "frame " << f << ": got " << describe(list) << " expected " << describe(expected);
  }
}

// Whole numbers that floats hold exactly, so deltas can be compared for equality: b - a is (30,
// -20) and b - c is (-570, -720).
const Vec2 a{100.0f, 200.0f};
const Vec2 b{130.0f, 180.0f};
const Vec2 c{700.0f, 900.0f};

INSTANTIATE_TEST_SUITE_P(
    Phases, TouchTrackerScenario,
    testing::Values(Scenario{"HoldMoveLift",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {none, {touch(0, P::Stationary, a)}},
                              {[](TouchTracker& t) { t.move(0, b); }, {touch(0, P::Moved, b, b - a)}},
                              {none, {touch(0, P::Stationary, b)}},
                              {[](TouchTracker& t) { t.up(0); }, {touch(0, P::Ended, b)}},
                              {none, {}}}},
                    Scenario{"MovesWithinOneFrameAddUp",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {[](TouchTracker& t) {
                                 // The steps are (600, 700) and (-570, -720), which add up to b -
                                 // a = (30, -20). The detour through c leaves no trace.
                                 t.move(0, c);
                                 t.move(0, b);
                               },
                               {touch(0, P::Moved, b, b - a)}}}},
                    Scenario{"MoveBackToSamePlaceIsStationary",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {[](TouchTracker& t) {
                                 // The phase follows the net movement, here zero, and not whether
                                 // a move event arrived.
                                 t.move(0, c);
                                 t.move(0, a);
                               },
                               {touch(0, P::Stationary, a)}}}},
                    Scenario{"LiftCarriesLastMovement",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {[](TouchTracker& t) {
                                 t.move(0, b);
                                 t.up(0);
                               },
                               {touch(0, P::Ended, b, b - a)}},
                              {none, {}}}},
                    Scenario{"TapWithinOneFrameStillShows",
                             {{[](TouchTracker& t) {
                                 // The touch begins where it ended up, at b with no delta, and its
                                 // end waits for the next frame, so a quick tap is seen in both
                                 // phases.
                                 t.down(0, a);
                                 t.move(0, b);
                                 t.up(0);
                               },
                               {touch(0, P::Began, b)}},
                              {none, {touch(0, P::Ended, b)}},
                              {none, {}}}},
                    Scenario{"DownAgainBeforeEndedFrameBeginsAfterIt",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {[](TouchTracker& t) {
                                 // A finger has one entry per frame, so the old touch ends first
                                 // at a, and the new one begins at c a frame later.
                                 t.up(0);
                                 t.down(0, c);
                               },
                               {touch(0, P::Ended, a)}},
                              {none, {touch(0, P::Began, c)}},
                              {none, {touch(0, P::Stationary, c)}}}},
                    Scenario{"Cancel",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {[](TouchTracker& t) { t.cancelAll(); }, {touch(0, P::Cancelled, a)}},
                              {[](TouchTracker& t) { t.move(0, b); }, {}}}},
                    Scenario{"CancelledBeforeItsFirstFrameNeverShows",
                             {{[](TouchTracker& t) {
                                 // Unlike a lift in the same frame, a cancel here leaves neither a
                                 // Began nor a Cancelled entry.
                                 t.down(0, a);
                                 t.cancel(0);
                               },
                               {}},
                              {none, {}}}},
                    Scenario{"EventsForAFingerNotDownAreIgnored",
                             {{[](TouchTracker& t) {
                                 t.move(3, a);
                                 t.up(3);
                                 t.cancel(3);
                               },
                               {}}}},
                    Scenario{"RepeatedDownIsAMove",
                             {{[](TouchTracker& t) { t.down(0, a); }, {touch(0, P::Began, a)}},
                              {[](TouchTracker& t) { t.down(0, b); }, {touch(0, P::Moved, b, b - a)}}}},
                    Scenario{"TwoFingersInOrderOfTouchingDown",
                             {{[](TouchTracker& t) { t.down(5, a); }, {touch(5, P::Began, a)}},
                              {[](TouchTracker& t) { t.down(2, c); }, {touch(5, P::Stationary, a), touch(2, P::Began, c)}},
                              {[](TouchTracker& t) { t.move(2, b); }, {touch(5, P::Stationary, a), touch(2, P::Moved, b, b - c)}},
                              {[](TouchTracker& t) { t.up(5); }, {touch(5, P::Ended, a), touch(2, P::Stationary, b)}},
                              {none, {touch(2, P::Stationary, b)}},
                              {[](TouchTracker& t) { t.down(5, c); }, {touch(2, P::Stationary, b), touch(5, P::Began, c)}},
                              {[](TouchTracker& t) {
                                 // Finger 2 is listed first although 5 was first to touch at the
                                 // start: 5 lifted and came down again, which put it behind 2.
                                 t.up(2);
                                 t.up(5);
                               },
                               {touch(2, P::Ended, b), touch(5, P::Ended, c)}},
                              {none, {}}}}),
    [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

TEST(TouchTracker, MoreFingersThanTheListHoldsAreDroppedNotOverflowed) {
  TouchTracker tracker;
  // Four fingers too many, with ids counting up from 0 so that an id also tells the order of
  // arrival.
  for (int f = 0; f < TouchList::kCapacity + 4; ++f) tracker.down(f, Vec2(static_cast<float>(f), 0.0f));
  TouchList list;
  tracker.sample(list);
  ASSERT_EQ(list.count(), TouchList::kCapacity);
  // The earliest fingers keep their places, and late ones don't push them out.
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list[i].fingerId, i);
  // The first finger over the limit has this id. The tracker itself doesn't count it as down, so
  // it isn't merely left out of the list.
  EXPECT_FALSE(tracker.isDown(TouchList::kCapacity));
}

}  // namespace
}  // namespace engine
