/*
 * Drives UITransition through shows, hides, presses, clicks and idles, and checks its state, its
 * played values and its callbacks as time moves on. A test adds transitions to a local
 * TransitionStage, starts a state with a call and then advances the stage, where one frame is a
 * quarter of a second. Three tables run one body over many rows: the guards of the state calls,
 * the order in which children are reached, and the pointer handlers. LoggingTransition serves as
 * the child wherever the order and delays handed down by a parent must be seen.
 */
#include "game/ui_transition/UITransition.h"

#include <gtest/gtest.h>

#include <functional>

#include "TransitionStage.h"
#include "platform/content/ActionList.h"

namespace Velmora::Quillet::Transition::test {
namespace {

using engine::Vec3;
using Sort = UITransition::StateOption::SortChildrenBy;

// isShow is true although no show has run: a transition without a state counts as visible. That is
// why the guard table expects Show with Play to do nothing on a new transition.
TEST(UITransition, ANewTransitionCountsAsShownAndHasNoState) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  EXPECT_EQ(t.state, kNoState);
  EXPECT_TRUE(t.isShow());
  EXPECT_FALSE(t.isPlaying());
}

// One row of the guard table. before brings the transition into its starting state, act is the
// call under test, and state and playing are what must hold right after act, with no frame in
// between.
struct GuardCase {
  const char* name;
  std::function<void(TransitionStage&, UITransition&)> before;
  std::function<void(UITransition&)> act;
  State state;
  bool playing;
};

class StateGuards : public ::testing::TestWithParam<GuardCase> {};

TEST_P(StateGuards, EachCallLandsInItsState) {
  const GuardCase& c = GetParam();
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  // Rows that start from a new transition leave before empty, and calling an empty std::function
  // throws.
  if (c.before) c.before(stage, t);
  c.act(t);
  EXPECT_EQ(t.state, c.state);
  EXPECT_EQ(t.isPlaying(), c.playing);
}

// The hide takes two frames to reach its end and a third to stop, so after four frames the state
// is Hide and nothing plays. Rows that expect playing to be true therefore see the new call at
// work, not the rest of this hide.
auto hidden = [](TransitionStage& s, UITransition& t) {
  t.Hide(PlayMode::Replay, 0, {});
  s.frames(4);
};
// The stage's transition has no idle tracks, so Idle stops by itself within these frames and
// leaves State::Idle with nothing playing.
auto idle = [](TransitionStage& s, UITransition& t) {
  t.Idle();
  s.frames(2);
};

// Play is the guarded mode: Show needs a hidden transition and Hide needs one that is not hidden.
// Replay and Skip pass the guard, and Press, Idle and Click start even from hidden. The row names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StateGuards,
    ::testing::Values(
        GuardCase{
            "ShowPlayOnANewTransitionDoesNothing", {}, [](UITransition& t) { t.Show(PlayMode::Play, 0, {}); }, kNoState, false},
        GuardCase{"ShowReplayAlwaysShows", {}, [](UITransition& t) { t.Show(PlayMode::Replay, 0, {}); }, State::Show, true},
        GuardCase{"ShowSkipAlwaysShows", {}, [](UITransition& t) { t.Show(PlayMode::Skip, 0, {}); }, State::Show, true},
        GuardCase{"ShowPlayWhenIdleDoesNothing", idle, [](UITransition& t) { t.Show(); }, State::Idle, false},
        GuardCase{"ShowPlayWhenHiddenShows", hidden, [](UITransition& t) { t.Show(); }, State::Show, true},
        GuardCase{"HidePlayOnANewTransitionHides", {}, [](UITransition& t) { t.Hide(); }, State::Hide, true},
        GuardCase{"HidePlayWhenHiddenDoesNothing", hidden, [](UITransition& t) { t.Hide(); }, State::Hide, false},
        GuardCase{"HideReplayWhenHiddenReplays", hidden, [](UITransition& t) { t.Hide(PlayMode::Replay, 0, {}); }, State::Hide,
                  true},
        GuardCase{"PressHasNoGuard", hidden, [](UITransition& t) { t.Press(PlayDirection::Forward); }, State::Press, true},
        GuardCase{"IdleFromAnywhere", hidden, [](UITransition& t) { t.Idle(); }, State::Idle, true},
        GuardCase{"ClickFromHidden", hidden, [](UITransition& t) { t.Click({}); }, State::Click, true}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// The 0.5 s delay uses up frames one and two, but frame two also plays a full 0.25 s of the 0.5 s
// track, which takes y from 100 to 50. Frame three reaches 0, frame four switches to Idle and
// calls back, and frame five finds nothing to play and stops.
TEST(UITransition, ShowComesFromItsTracksTargetThenIdlesThenRunsTheCallback) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  // Starts as kNoState, so a callback that never ran would fail the check for Idle further down.
  State seenByCallback = kNoState;
  t.Show(PlayMode::Replay, 0.5f, [&] { seenByCallback = t.state; });
  stage.frame();
  EXPECT_EQ(anchored(t), Vec3(0, 100, 0)) << "during the delay it already sits at the start of the show";
  stage.frame();
  EXPECT_FLOAT_EQ(anchored(t).y, 50.0f) << "the frame that ends the delay plays its whole step";
  stage.frame();
  EXPECT_FLOAT_EQ(anchored(t).y, 0.0f);
  EXPECT_EQ(t.state, State::Show);
  stage.frame();
  EXPECT_EQ(t.state, State::Idle) << "the finished show goes idle";
  EXPECT_EQ(seenByCallback, State::Idle) << "Idle runs before the callback";
  EXPECT_TRUE(t.isPlaying());
  stage.frame();
  EXPECT_FALSE(t.isPlaying()) << "no idle tracks: stopped";
  EXPECT_EQ(anchored(t), Vec3(0.0f));
}

// The ease-in curve is the square of τ, so y is 93.75, 75 and 43.75 at the three frames. Reading
// the curve backwards in time would give 56.25 at the first one, which is how this test tells the
// two apart.
TEST(UITransition, AShowTrackFollowsItsCurveInForwardTime) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  // Replaces the stage's own tracks. The length of 1 s makes each frame advance τ by exactly 0.25,
  // matching the loop below.
  t.m_TransitionData.m_AnimationDatas = {
      trackList(State::Show, {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.0f, {0, 100, 0}, easeIn())})};
  t.Show(PlayMode::Replay, 0, {});
  for (float tau : {0.25f, 0.5f, 0.75f}) {
    stage.frame();
    EXPECT_NEAR(anchored(t).y, 100.0f * (1.0f - tau * tau), 1e-3f) << "R + (1 - curve(τ)) (T - R) at τ " << tau;
  }
}

// Unlike a show, a finished hide does not pass into Idle. Two frames bring y to -300, and the
// third ends the animation and runs the callback while the state stays Hide.
TEST(UITransition, HideStaysHiddenAndOnlyItsCallbackRuns) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  int calls = 0;
  t.Hide(PlayMode::Play, 0, [&] { ++calls; });
  stage.frames(2);
  EXPECT_FLOAT_EQ(anchored(t).y, -300.0f);
  stage.frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.state, State::Hide);
  EXPECT_FALSE(t.isPlaying());
  EXPECT_FALSE(t.isShow());
  stage.frames(2);
  EXPECT_FLOAT_EQ(anchored(t).y, -300.0f) << "kept at the hidden values";
}

TEST(UITransition, ShowSkippedReachesTheRestAtTheNextLateStep) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  t.Hide(PlayMode::Replay, 0, {});
  // Lets the hide finish first, so the panel stands at -300 and must really move to satisfy the
  // check for the rest position.
  stage.frames(3);
  // Neither the 2 s delay nor the length of the track is waited for: a single frame of 0.25 s is
  // enough to reach the rest pose and Idle.
  t.Show(PlayMode::Skip, 2.0f, {});
  stage.frame();
  EXPECT_EQ(anchored(t), Vec3(0.0f));
  EXPECT_EQ(t.state, State::Idle);
}

// The press scales from 1 to 0.8 in two frames, so one frame gives 0.9. Reversed there, it needs
// one frame to return to 1; a reverse that began at the end of the track would only be back at
// 0.9. Idle follows one frame after the scale is back.
TEST(UITransition, PressHoldsThenReleaseRunsBackFromWhereItIsAndIdles) {
  TransitionStage stage;
  UITransition& t = stage.add("Button");
  t.Press(PlayDirection::Forward);
  stage.frame();
  EXPECT_FLOAT_EQ(t.transform().localScale().x, 0.9f);
  t.Press(PlayDirection::Reverse);  // released halfway
  stage.frame();
  EXPECT_FLOAT_EQ(t.transform().localScale().x, 1.0f) << "back from 0.5, not from the end";
  EXPECT_EQ(t.state, State::Press);
  stage.frame();
  EXPECT_EQ(t.state, State::Idle);

  // A forward press that is never released ends without going to Idle: it stops playing but keeps
  // both its state and its scale.
  t.Press(PlayDirection::Forward);
  stage.frames(4);
  EXPECT_EQ(t.state, State::Press);
  EXPECT_FALSE(t.isPlaying()) << "held at the pressed values";
  EXPECT_FLOAT_EQ(t.transform().localScale().x, 0.8f);
}

TEST(UITransition, ASecondClickAddsItsCallbackAndAllRunOnceAfterIdle) {
  TransitionStage stage;
  UITransition& t = stage.add("Button");
  std::vector<std::string> order;
  // The entry carries the state's number at the moment of the call. The 2 expected below is
  // State::Idle, so Idle has been entered before the callbacks run.
  t.Click([&] { order.push_back("first " + std::to_string(static_cast<int>(t.state))); });
  stage.frame();
  EXPECT_FLOAT_EQ(t.transform().localScale().x, 1.25f);
  // This click arrives while the first is still playing. The scale goes on to 1.5 on the next
  // frame, where a restart would show 1.25 again, and the callback joins the list behind the
  // first.
  t.Click([&] { order.push_back("second"); });
  stage.frame();
  EXPECT_FLOAT_EQ(t.transform().localScale().x, 1.5f) << "not restarted";
  EXPECT_TRUE(order.empty());
  stage.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"first 2", "second"}));
  // Further frames must not run the callbacks again, so the list still holds two entries.
  stage.frames(3);
  EXPECT_EQ(order.size(), 2u);
}

TEST(UITransition, AStateWithoutTracksStopsAndRestoresWithoutTheCallback) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  // Leaves tracks for Hide alone, so the click below enters a state that has nothing to play.
  t.m_TransitionData.m_AnimationDatas = {
      trackList(State::Hide, {track(PropertyType::Position, LoopMode::Once, 0.5f, 0.0f, {0, -300, 0})})};
  // Stopping halfway through the hide, at -150, leaves a displaced pose, so the return to the rest
  // position can be seen.
  t.Hide(PlayMode::Play, 0, {});
  stage.frame();
  EXPECT_FLOAT_EQ(anchored(t).y, -150.0f);
  int calls = 0;
  t.Click([&] { ++calls; });  // no click tracks
  // The call itself only sets the state; this frame finds no tracks, stops and puts the rest pose
  // back. The callback is dropped, as the later frames confirm.
  stage.frame();
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(t.state, State::Click);
  EXPECT_EQ(anchored(t), Vec3(0.0f)) << "the rest pose is restored";
  stage.frames(3);
  EXPECT_EQ(calls, 0);
}

// With a time scale of 0 the frames bring no time, so the hide neither moves nor ends: it stays
// playing at its first value.
TEST(UITransition, TransitionsStandStillAtTimeScaleZero) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  stage.world.time().timeScale = 0.0f;
  t.Hide(PlayMode::Play, 0, {});
  stage.frames(4);
  EXPECT_EQ(anchored(t), Vec3(0.0f));
  EXPECT_TRUE(t.isPlaying());
}

TEST(UITransition, IdleTracksLoopByTheirModes) {
  TransitionStage stage;
  UITransition& t = stage.add("Badge");
  t.m_TransitionData.m_AnimationDatas = {
      trackList(State::Idle, {track(PropertyType::Position, LoopMode::PingPong, 0.5f, 0.0f, {0, 10, 0})})};
  t.Idle();
  // Twenty frames are 5 s, ten times the length of the track, so a track that played once would
  // have stopped long before.
  stage.frames(20);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_EQ(t.state, State::Idle);
}

// Records the order and the delay of every Show it receives.
class LoggingTransition : public UITransition {
  ENGINE_COMPONENT(LoggingTransition, 0)

 public:
  // Not owned. It stays null until a test sets it, and Show then forwards without recording.
  std::vector<std::pair<std::string, float>>* log = nullptr;
  // Logs the delay as the caller passed it, before the base class adds the child's own additional
  // delay, and then runs the real Show so that states and delays are still set.
  void Show(PlayMode mode, float delay, Callback callback) override {
    if (log) log->emplace_back(sceneObject().name(), delay);
    UITransition::Show(mode, delay, std::move(callback));
  }
  using UITransition::Show;
};

// Sorted by x the children are free (0.5), x1, x2 and x3, although they are added in another
// order. With the panel's interval of 0.1 they receive 0, 0.1, 0.2 and 0.3; free ignores its
// parent and so gets no delay, but it is still shown in its sorted place.
TEST(UITransition, ChildrenSortedByXGetSequentialDelaysAndAnIgnoringChildTakesNone) {
  TransitionStage stage;
  auto& panel = stage.add("Panel");
  std::vector<std::pair<std::string, float>> log;
  for (const auto& [name, x] : {std::pair{"x3", 3.0f}, std::pair{"x1", 1.0f}, std::pair{"free", 0.5f}, std::pair{"x2", 2.0f}}) {
    auto& child = stage.add<LoggingTransition>(name, &panel.sceneObject());
    child.transform().setPosition({x, 0, 0});
    child.log = &log;
    child.m_ShowStateOption.m_AdditionalDelay = 0.01f;
    // name is a const char*, so it is wrapped in a std::string to compare the text and not the
    // addresses.
    child.m_ShowStateOption.m_IgnoreParent = std::string(name) == "free";
  }
  panel.m_ShowStateOption = {0.05f, false, Sort::PositionX, 0.1f};
  panel.Show(PlayMode::Replay, 1.0f, {});

  const std::vector<std::pair<std::string, float>> expected = {{"free", 0.0f}, {"x1", 0.1f}, {"x2", 0.2f}, {"x3", 0.3f}};
  // Stops the test on a mismatch, since the loop indexes expected by the size of log.
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].first, expected[i].first);
    EXPECT_FLOAT_EQ(log[i].second, expected[i].second) << log[i].first;
  }
  // Pending delays are kept as negative times, here -(1.0 + 0.05).
  EXPECT_FLOAT_EQ(panel.helper.m_Delays[0], -1.05f) << "its own delay: the argument plus its additional delay";
  for (const auto& c : panel.children()) {
    const float own = std::string(c->sceneObject().name()) == "free" ? 0.0f
                      : c->sceneObject().name() == "x1"              ? 0.1f
                      : c->sceneObject().name() == "x2"              ? 0.2f
                                                                     : 0.3f;
    // For x2 this is -(0.2 + 0.01) = -0.21. The panel's own 1.05 appears in no child.
    EXPECT_FLOAT_EQ(c->helper.m_Delays[0], -(own + 0.01f)) << "no parent delay passed on: " << c->sceneObject().name();
  }
}

// One row: the sort method set on the panel and the names of the children in the order their Show
// must be called.
struct SortCase {
  const char* name;
  Sort method;
  std::vector<const char*> order;
};

class ChildOrder : public ::testing::TestWithParam<SortCase> {};

// Registration order, sibling order and y order are made to differ, so a method that used the
// wrong key would give another list.
TEST_P(ChildOrder, ChildrenReceiveTheStateInTheMethodsOrder) {
  const SortCase& c = GetParam();
  TransitionStage stage;
  auto& panel = stage.add("Panel");
  std::vector<std::pair<std::string, float>> log;
  // Registered B, C, A; hierarchy order (sibling index) A, B, C after the moves below; y ties on B and C.
  struct ChildPlace {
    const char* name;
    float x, y;
  };
  for (const ChildPlace s : {ChildPlace{"B", 2, 5}, ChildPlace{"C", 3, 5}, ChildPlace{"A", 1, 9}}) {
    auto& child = stage.add<LoggingTransition>(s.name, &panel.sceneObject());
    child.transform().setPosition({s.x, s.y, 0});
    child.log = &log;
  }
  // A was added last, so it is child 2. Moving it to the front changes the sibling order to A, B,
  // C and leaves the registration order alone.
  panel.transform().child(2).setSiblingIndex(0);  // A first in the hierarchy
  panel.m_HideStateOption.m_SortChildrenBy = c.method;
  panel.m_ShowStateOption.m_SortChildrenBy = c.method;
  panel.Show(PlayMode::Replay, 0, {});
  std::vector<std::string> got;
  for (const auto& [n, d] : log) got.push_back(n);
  EXPECT_EQ(got, std::vector<std::string>(c.order.begin(), c.order.end()));
}

// B and C share y = 5 and A has 9. Ascending gives B, C, A and descending gives A, B, C: the tie
// keeps its registration order both ways, so descending is not the ascending list reversed, which
// would be A, C, B.
INSTANTIATE_TEST_SUITE_P(Methods, ChildOrder,
                         ::testing::Values(SortCase{"None", Sort::None, {"B", "C", "A"}},
                                           SortCase{"Hierarchy", Sort::Hierarchy, {"A", "B", "C"}},
                                           SortCase{"HierarchyDesc", Sort::HierarchyDesc, {"C", "B", "A"}},
                                           SortCase{"PositionX", Sort::PositionX, {"A", "B", "C"}},
                                           SortCase{"PositionXDesc", Sort::PositionXDesc, {"C", "B", "A"}},
                                           SortCase{"PositionYStable", Sort::PositionY, {"B", "C", "A"}},
                                           SortCase{"PositionYDesc", Sort::PositionYDesc, {"A", "B", "C"}}),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST(UITransition, SkippedShowsReachChildrenWithoutDelaysAndChildrenApplyTheirOwnGuard) {
  TransitionStage stage;
  auto& panel = stage.add("Panel");
  auto& a = stage.add("A", &panel.sceneObject());
  auto& b = stage.add("B", &panel.sceneObject());
  panel.m_ShowStateOption = {0, false, Sort::Hierarchy, 0.1f};
  b.Hide(PlayMode::Replay, 0, {});
  // Skip is handed on to the children, so a enters Show although it was never hidden. The interval
  // of 0.1 is left out, and both children keep a delay of 0.
  panel.Show(PlayMode::Skip, 0, {});
  EXPECT_EQ(a.state, State::Show);
  EXPECT_EQ(a.helper.m_Delays[0], 0.0f);
  EXPECT_EQ(b.helper.m_Delays[0], 0.0f);

  // The hide reaches the children as well. Taking a out of Hide with its own Idle leaves b as the
  // only hidden child, and the Play that follows is judged by each child against its own state.
  panel.Hide(PlayMode::Replay, 0, {});
  stage.frames(4);
  a.Idle();  // no longer hidden
  panel.Show(PlayMode::Play, 0, {});
  EXPECT_EQ(panel.state, State::Show);
  EXPECT_EQ(a.state, State::Idle) << "a child shown with Play that is not hidden does nothing";
  EXPECT_EQ(b.state, State::Show);
}

// State calls on the parent change the children within the same call, before a frame has run. The
// callback stays with the parent: three frames finish all the clicks, yet it is counted once.
TEST(UITransition, PressAndClickReachEveryChildInRegistrationOrder) {
  TransitionStage stage;
  auto& button = stage.add("Button");
  auto& icon = stage.add("Icon", &button.sceneObject());
  auto& label = stage.add("Label", &button.sceneObject());
  int parentCalls = 0;
  button.Press(PlayDirection::Forward);
  EXPECT_EQ(icon.state, State::Press);
  EXPECT_EQ(label.state, State::Press);
  button.Click([&] { ++parentCalls; });
  EXPECT_EQ(icon.state, State::Click);
  stage.frames(3);
  EXPECT_EQ(parentCalls, 1);
  EXPECT_EQ(icon.state, State::Idle) << "each child reaches Idle through its own click";
}

// One row: the handler to call, the two event flags it may look at, the state set beforehand and
// the state expected afterwards.
struct PointerCase {
  const char* name;
  void (*event)(UITransition&, const engine::PointerEvent&);
  bool dragging, eligible;
  State before;
  State after;
  bool releases;  // the press runs back
};

// Plain functions give the handlers one common signature, so the table can hold them as simple
// function pointers.
void down(UITransition& t, const engine::PointerEvent& e) { t.onPointerDown(e); }
void up(UITransition& t, const engine::PointerEvent& e) { t.onPointerUp(e); }
void click(UITransition& t, const engine::PointerEvent& e) { t.onPointerClick(e); }
void submit(UITransition& t, const engine::PointerEvent& e) { t.onSubmit(e); }
void dragEnd(UITransition& t, const engine::PointerEvent& e) { t.onDragEnd(e); }
void drag(UITransition& t, const engine::PointerEvent& e) { t.onDrag(e); }
void dragBegin(UITransition& t, const engine::PointerEvent& e) { t.onDragBegin(e); }

class PointerHandlers : public ::testing::TestWithParam<PointerCase> {};

// Each row runs twice. Without a selectable the same event must leave the state as it was and must
// not turn the play direction around.
TEST_P(PointerHandlers, ActOnlyWithASelectableAndUnderTheirConditions) {
  const PointerCase& c = GetParam();
  for (const bool selectable : {true, false}) {
    TransitionStage stage;
    UITransition& t = stage.add("Button", nullptr, selectable);
    // Set directly, so no animation is running and anything that changes comes from the handler.
    t.state = c.before;
    engine::PointerEvent e;
    e.dragging = c.dragging;
    e.eligibleForClick = c.eligible;
    c.event(t, e);
    EXPECT_EQ(t.state, selectable ? c.after : c.before) << (selectable ? "with" : "without") << " a selectable";
    EXPECT_EQ(t.helper.playDirection == PlayDirection::Reverse, selectable && c.releases);
  }
}

// Pointer up releases a press once the event is no longer eligible for a click; while it is still
// eligible, the press stays for the click to replace. Submit clicks without being eligible, and a
// drag end releases in the Press state but leaves Hide alone.
INSTANTIATE_TEST_SUITE_P(
    Events, PointerHandlers,
    ::testing::Values(PointerCase{"DownPresses", down, false, true, State::Idle, State::Press, false},
                      PointerCase{"UpStillEligibleDoesNothing", up, false, true, State::Press, State::Press, false},
                      PointerCase{"UpAwayReleases", up, false, false, State::Press, State::Press, true},
                      PointerCase{"UpWhileDraggingDoesNothing", up, true, false, State::Idle, State::Idle, false},
                      PointerCase{"UpAwayOutsidePressDoesNothing", up, false, false, State::Idle, State::Idle, false},
                      PointerCase{"ClickClicks", click, false, true, State::Press, State::Click, false},
                      PointerCase{"SubmitClicks", submit, false, false, State::Idle, State::Click, false},
                      PointerCase{"DragEndReleases", dragEnd, true, false, State::Press, State::Press, true},
                      PointerCase{"DragEndOutsidePressDoesNothing", dragEnd, true, false, State::Hide, State::Hide, false},
                      PointerCase{"DragIsIgnored", drag, true, false, State::Press, State::Press, false},
                      PointerCase{"DragBeginIsIgnored", dragBegin, true, false, State::Idle, State::Idle, false}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

// The press has run for one frame when the release turns it around. One frame brings it back to
// its start and the second passes into Idle.
TEST(UITransition, AReleaseAwayFromTheButtonRunsThePressBackIntoIdle) {
  TransitionStage stage;
  UITransition& t = stage.add("Button", nullptr, true);
  engine::PointerEvent e;
  e.eligibleForClick = true;
  t.onPointerDown(e);
  stage.frame();
  EXPECT_EQ(t.helper.playDirection, PlayDirection::Forward);
  e.eligibleForClick = false;
  t.onPointerUp(e);
  EXPECT_EQ(t.helper.playDirection, PlayDirection::Reverse);
  stage.frames(2);
  EXPECT_EQ(t.state, State::Idle);
}

TEST(UITransition, SceneContentCallsShowHideAndIdleByName) {
  TransitionStage stage;
  UITransition& t = stage.add("Panel");
  // Builds an action list with a single entry, a component reference and a method name, and
  // invokes it. Each of the three methods must therefore be reachable by exactly this name and
  // without arguments.
  auto call = [&](const char* method) { engine::ActionList{{{engine::Ref<engine::Component>(&t), method}}}.invoke(); };
  call("Hide");
  EXPECT_EQ(t.state, State::Hide);
  call("Show");
  EXPECT_EQ(t.state, State::Show);
  call("Idle");
  EXPECT_EQ(t.state, State::Idle);
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test
