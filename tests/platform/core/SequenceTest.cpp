// Timed sequences: when they run, what they wait for, and how they end with their owner.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TestComponents.h"

namespace engine::test {
namespace {

// A component that only owns sequences.
class TestSequenceOwner : public Component {
  ENGINE_COMPONENT(TestSequenceOwner, 0)
 public:
  // Loops forever, counting the frames it resumed on.
  Sequence everyFrame(int& resumes) {
    // Never finishes by itself, so it counts as running until something ends it. Starting it stops
    // at the first wait, so resumes equals the number of frames it was resumed in, and the
    // caller's counter must outlive it.
    for (;;) {
      co_await nextFrame();
      ++resumes;
    }
  }
};

// Counts destroyed coroutine frames: a local of this type dies with the frame.
struct FrameGuard {
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

// Writes the frame number when it starts and again when its wait ends, so the size of marks tells
// its state: 0 not started, 1 waiting, 2 finished. The callable is taken by value and kept in the
// coroutine frame; marks is a reference and must outlive the sequence.
Sequence marked(std::vector<std::int64_t>& marks, std::function<WaitAwaiter()> wait) {
  marks.push_back(time().frameCount);
  co_await wait();
  marks.push_back(time().frameCount);
}

TEST(Sequence, FirstSegmentRunsInsideTheStartCall) {
  TestWorld world;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  std::vector<std::int64_t> marks;
  Sequence s = marked(marks, [] { return nextFrame(); });
  EXPECT_TRUE(marks.empty()) << "creating a sequence does not run it";
  owner.startSequence(std::move(s));
  EXPECT_EQ(marks.size(), 1u);
  EXPECT_EQ(world.runningSequenceCount(), 1u);
  world.frame(0.02f);
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_EQ(world.runningSequenceCount(), 0u) << "a finished sequence is gone";
}

// Where a sequence starts and which wait it uses; it must never end within the frame it waited in.
struct WaitCase {
  const char* name;
  std::function<WaitAwaiter()> wait;
  bool startInsideFrame;
  std::int64_t framesLater;  // frames after the one it started in
};

class SequenceWait : public ::testing::TestWithParam<WaitCase> {};

class TestStartsInFrame : public Component {
  ENGINE_COMPONENT(TestStartsInFrame, 0)
 public:
  std::function<void()> action;
  void onFrame() override {
    // Emptying action before calling it makes it run once, though onFrame comes every frame.
    if (action) std::exchange(action, nullptr)();
  }
};

TEST_P(SequenceWait, EndsOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  TestWorld world;
  world.frame(0.1f);
  auto& owner = world.createObject("o").addComponent<TestStartsInFrame>();
  std::vector<std::int64_t> marks;
  auto start = [&] { owner.startSequence(marked(marks, c.wait)); };
  world.frame(0.1f);  // owner starts
  // Assigning action starts nothing yet: onFrame calls it in the first round of the loop below.
  // The other branch starts the sequence at once, between frames.
  if (c.startInsideFrame) owner.action = start;
  else start();
  // The bound of 20 frames turns a wait that never ends into a failed assert instead of a hang.
  for (int i = 0; i < 20 && marks.size() < 2; ++i) world.frame(0.1f);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1] - marks[0], c.framesLater);
}

// The names become part of the test names, so gtest needs them unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Waits, SequenceWait,
                         ::testing::Values(WaitCase{"NextFrameInside", [] { return nextFrame(); }, true, 1},
                                           WaitCase{"NextFrameOutside", [] { return nextFrame(); }, false, 1},
                                           WaitCase{"ZeroScaledInside", [] { return seconds(0.0f); }, true, 1},
                                           WaitCase{"ZeroScaledOutside", [] { return seconds(0.0f); }, false, 1},
                                           WaitCase{"ZeroRealInside", [] { return realSeconds(0.0f); }, true, 1},
                                           WaitCase{"NegativeScaledInside", [] { return seconds(-1.0f); }, true, 1},
                                           // 0.1 s steps: 0.35 s is reached after four frames.
                                           WaitCase{"ScaledInside", [] { return seconds(0.35f); }, true, 4},
                                           WaitCase{"RealOutside", [] { return realSeconds(0.35f); }, false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, AtTimeScaleZeroOnlyRealWaitsEnd) {
  TestWorld world;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  world.time().timeScale = 0.0f;
  std::vector<std::int64_t> scaled, real;
  owner.startSequence(marked(scaled, [] { return seconds(0.5f); }));
  owner.startSequence(marked(real, [] { return realSeconds(0.5f); }));
  for (int i = 0; i < 60; ++i) world.frame(0.125f);
  EXPECT_EQ(scaled.size(), 1u) << "scaled time stands still";
  ASSERT_EQ(real.size(), 2u);
  EXPECT_EQ(real[1], 4) << "0.5 s of real time at 0.125 s per frame";
  // Four frames at full speed add up to the whole 0.5 s, with no help from the paused time. 0.125
  // is exact in binary, so the sum has no rounding error.
  world.time().timeScale = 1.0f;
  for (int i = 0; i < 4; ++i) world.frame(0.125f);
  EXPECT_EQ(scaled.size(), 2u) << "it ends once scaled time runs again";
}

TEST(Sequence, ScaledWaitsFollowTheTimeScale) {
  TestWorld world;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  world.time().timeScale = 0.5f;
  std::vector<std::int64_t> marks;
  owner.startSequence(marked(marks, [] { return seconds(1.0f); }));
  // Each frame adds 0.25 * 0.5 = 0.125 s of scaled time, so 1 s takes 1 / 0.125 = 8 frames.
  for (int i = 0; i < 20 && marks.size() < 2; ++i) world.frame(0.25f);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1], 8) << "1 s of scaled time is 2 s of real time at half speed";
}

// How the owner goes away; its sequences must end with it.
struct EndCase {
  const char* name;
  std::function<void(World&, SceneObject& parent, SceneObject& owner)> end;
  bool deferred = false;  // takes effect at the end of the next frame, after sequences resumed
};

class SequenceEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SequenceEnd, EndsWithItsOwner) {
  TestWorld world;
  auto& parent = world.createObject("parent");
  auto& object = world.createObject("owner", &parent.transform());
  auto& owner = object.addComponent<TestSequenceOwner>();
  int resumes = 0, destroyed = 0;
  // The captures live in the lambda object, not in the coroutine frame, so the lambda is kept in a
  // named local that outlives the running sequence.
  auto guarded = [&]() -> Sequence {
    FrameGuard guard{&destroyed};
    for (;;) {
      // A zero wait still lasts until the next frame, so this loop resumes once a frame like
      // everyFrame and cannot spin.
      co_await seconds(0.0f);
      ++resumes;
    }
  };
  owner.startSequence(guarded());
  owner.startSequence(owner.everyFrame(resumes));
  world.frame(0.02f);
  EXPECT_EQ(resumes, 2);
  GetParam().end(world, parent, object);
  world.frame(0.02f);
  // Two sequences resume once a frame, so one frame gives 2. With a deferred end both resume once
  // more before the owner goes, giving 4; otherwise the count stays at 2.
  EXPECT_EQ(resumes, GetParam().deferred ? 4 : 2);
  for (int i = 0; i < 3; ++i) world.frame(0.02f);
  EXPECT_EQ(resumes, GetParam().deferred ? 4 : 2);
  EXPECT_EQ(world.runningSequenceCount(), 0u);
  // Only guarded holds a FrameGuard, so 1 means its frame was freed, and freed once.
  EXPECT_EQ(destroyed, 1) << "the coroutine frame is freed";
}

// ComponentDestroyed and Stopped reach the owner through components().front(), so they need
// TestSequenceOwner to be the first component of the object. DestroyedNow is not deferred, as
// destroyImmediate acts within the call.
INSTANTIATE_TEST_SUITE_P(
    Owners, SequenceEnd,
    ::testing::Values(
        EndCase{"Deactivated", [](World&, SceneObject&, SceneObject& o) { o.setActive(false); }},
        EndCase{"ParentDeactivated", [](World&, SceneObject& p, SceneObject&) { p.setActive(false); }},
        EndCase{"Destroyed", [](World& w, SceneObject&, SceneObject& o) { w.destroy(o); }, true},
        EndCase{"ParentDestroyed", [](World& w, SceneObject& p, SceneObject&) { w.destroy(p); }, true},
        EndCase{"DestroyedNow", [](World& w, SceneObject&, SceneObject& o) { w.destroyImmediate(o); }},
        EndCase{"ComponentDestroyed", [](World& w, SceneObject&, SceneObject& o) { w.destroy(*o.components().front()); }, true},
        EndCase{"Stopped", [](World&, SceneObject&, SceneObject& o) { o.components().front()->stopAllSequences(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, ReactivationDoesNotResumeAnEndedSequence) {
  TestWorld world;
  auto& object = world.createObject("o");
  auto& owner = object.addComponent<TestSequenceOwner>();
  int resumes = 0;
  owner.startSequence(owner.everyFrame(resumes));
  world.frame(0.02f);
  // No frame runs between the two calls, so the sequence must end inside setActive(false) itself;
  // a check made at the next frame would find the object active again.
  object.setActive(false);
  object.setActive(true);
  world.frame(0.02f);
  EXPECT_EQ(resumes, 1);
}

TEST(Sequence, DisablingTheComponentKeepsItsSequences) {
  TestWorld world;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  int resumes = 0;
  owner.startSequence(owner.everyFrame(resumes));
  owner.setEnabled(false);
  world.frame(0.02f);
  world.frame(0.02f);
  EXPECT_EQ(resumes, 2) << "only the object's activity ends sequences";
}

TEST(Sequence, StartingOnAnInactiveObjectDoesNothing) {
  TestWorld world;
  auto& object = world.createObject("o");
  auto& owner = object.addComponent<TestSequenceOwner>();
  object.setActive(false);
  LogCapture log;
  std::vector<std::int64_t> marks;
  owner.startSequence(marked(marks, [] { return nextFrame(); }));
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(world.runningSequenceCount(), 0u);
  EXPECT_TRUE(log.contains("'o' is inactive"));
}

// A sequence made by one component and started by another belongs to the one that started it.
class TestDelayedCall : public Component {
  ENGINE_COMPONENT(TestDelayedCall, 0)
 public:
  // Static, so the sequence holds nothing of the component it was called through. delay and action
  // are taken by value because they are read after the start or the wait, when the caller's
  // arguments may be gone.
  static Sequence delayCall(float delay, std::function<void()> action) {
    co_await seconds(delay);
    action();
  }
};

TEST(Sequence, ReturnedUnstartedSequenceBelongsToTheComponentThatStartsIt) {
  TestWorld world;
  auto& maker = world.createObject("maker").addComponent<TestDelayedCall>();
  auto& runnerObject = world.createObject("runner");
  auto& runner = runnerObject.addComponent<TestSequenceOwner>();
  int calls = 0;
  Sequence pending = maker.delayCall(0.1f, [&] { ++calls; });
  // This frame is as long as the delay, so a wait counted from creation would be over by now;
  // after the start a full 0.1 s is still needed.
  world.frame(0.1f);
  EXPECT_EQ(calls, 0) << "not started yet";
  EXPECT_EQ(world.runningSequenceCount(), 0u);

  runner.startSequence(std::move(pending));
  maker.sceneObject().setActive(false);  // the maker's fate no longer matters
  world.frame(0.1f);
  EXPECT_EQ(calls, 1);

  runner.startSequence(maker.delayCall(0.1f, [&] { ++calls; }));
  runnerObject.setActive(false);
  world.frame(0.1f);
  world.frame(0.1f);
  EXPECT_EQ(calls, 1) << "ended with the runner";
}

TEST(Sequence, DroppedUnstartedSequenceNeverRunsAndFinishedOneFreesItsLocals) {
  int ran = 0, destroyed = 0;
  auto make = [&]() -> Sequence {
    ++ran;
    FrameGuard guard{&destroyed};
    co_await nextFrame();
  };
  { Sequence dropped = make(); }
  // The body never began, so no FrameGuard was made either, and destroyed is still 0 when the
  // second sequence starts.
  EXPECT_EQ(ran, 0);
  TestWorld world;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  owner.startSequence(make());
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(destroyed, 0);
  world.frame(0.02f);
  EXPECT_EQ(destroyed, 1);
}

TEST(Sequence, SequenceStartedFromASequenceRunsItsFirstSegmentAtOnce) {
  TestWorld world;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  std::vector<std::string> log;
  auto inner = [&]() -> Sequence {
    log.push_back("inner start");
    co_await nextFrame();
    log.push_back("inner end");
  };
  auto outer = [&]() -> Sequence {
    co_await nextFrame();
    log.push_back("outer before");
    owner.startSequence(inner());
    log.push_back("outer after");
  };
  owner.startSequence(outer());
  world.frame(0.02f);
  // The inner sequence runs to its wait before startSequence returns, so its line falls between
  // the two outer ones. Its end is absent because the wait, begun in this frame, lasts until the
  // next.
  EXPECT_EQ(log, (std::vector<std::string>{"outer before", "inner start", "outer after"}));
  world.frame(0.02f);
  EXPECT_EQ(log.back(), "inner end");
}

// A sequence that ends, or loses its owner, inside its first segment is gone when the start call
// returns: its locals are freed and it never runs again, even once the owner is back.
struct FirstSegmentCase {
  const char* name;
  std::function<void(SceneObject& owner)> inFirstSegment;
  bool waits;  // whether it waits after that, instead of ending
};

class SequenceEndsInFirstSegment : public ::testing::TestWithParam<FirstSegmentCase> {};

TEST_P(SequenceEndsInFirstSegment, IsGoneAtOnce) {
  TestWorld world;
  auto& object = world.createObject("o");
  auto& owner = object.addComponent<TestSequenceOwner>();
  int destroyed = 0, after = 0;
  auto make = [&]() -> Sequence {
    FrameGuard guard{&destroyed};
    GetParam().inFirstSegment(object);
    if (GetParam().waits) co_await nextFrame();
    ++after;
  };
  owner.startSequence(make());
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(world.runningSequenceCount(), 0u);
  // Brings the owner back in the two cases that deactivated it, so a sequence left behind would
  // have a chance to resume.
  object.setActive(true);
  world.frame(0.02f);
  world.frame(0.02f);
  // Deactivating the owner does not cut the running segment short: DeactivatesItsOwnerAndEnds
  // still reaches the increment and gives 1, while DeactivatesItsOwner stops at its wait and gives
  // 0.
  EXPECT_EQ(after, GetParam().waits ? 0 : 1) << "only a sequence without a wait reaches its end";
  EXPECT_EQ(destroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceEndsInFirstSegment,
    ::testing::Values(FirstSegmentCase{"EndsWithoutWaiting", [](SceneObject&) {}, false},
                      FirstSegmentCase{"DeactivatesItsOwner", [](SceneObject& o) { o.setActive(false); }, true},
                      FirstSegmentCase{"DeactivatesItsOwnerAndEnds", [](SceneObject& o) { o.setActive(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, SequenceDestroyingItsOwnObjectEndsCleanly) {
  TestWorld world;
  auto& object = world.createObject("o");
  auto& owner = object.addComponent<TestSequenceOwner>();
  int destroyed = 0, after = 0;
  auto selfDestruct = [&]() -> Sequence {
    FrameGuard guard{&destroyed};
    co_await nextFrame();
    // Runs while this very sequence is executing, so its frame cannot be freed yet; it goes on to
    // the next wait and ends there. Nothing after this line uses object or owner.
    world.destroyImmediate(object);
    co_await nextFrame();
    ++after;
  };
  owner.startSequence(selfDestruct());
  world.frame(0.02f);
  world.frame(0.02f);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(world.runningSequenceCount(), 0u);
}

TEST(Sequence, ExceptionIsLoggedAndEndsOnlyThatSequence) {
  TestWorld world;
  LogCapture log;
  auto& owner = world.createObject("o").addComponent<TestSequenceOwner>();
  auto failing = []() -> Sequence {
    // Waiting first makes the throw happen inside world.frame, not inside the startSequence call.
    co_await nextFrame();
    throw std::runtime_error("wheel fell off");
  };
  int resumes = 0;
  owner.startSequence(failing());
  owner.startSequence(owner.everyFrame(resumes));
  world.frame(0.02f);
  world.frame(0.02f);
  // The "error: " part is the level name that LogCapture puts before the text.
  EXPECT_TRUE(log.contains("error: timed sequence failed: wheel fell off"));
  // Two resumes in two frames: the other sequence missed neither the frame of the throw nor the
  // one after, and it is the one still counted as running below.
  EXPECT_EQ(resumes, 2);
  EXPECT_EQ(world.runningSequenceCount(), 1u);
}

}  // namespace
}  // namespace engine::test
