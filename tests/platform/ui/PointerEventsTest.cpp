/*
 * Drives the UI's pointer handling one frame at a time and checks which handlers it calls, in
 * which order and with which flags. A test feeds a pointer sample and runs a world frame; the
 * logging components on the targets then append what they received to one shared string, which is
 * compared with the expected text. Button tests count clicks instead, and the last test sends
 * touches through the input system rather than feeding samples. The targets are placed so that a
 * press at (540, 960) lands on the centred one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "PointerLog.h"
#include "UiTestScene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace engine {
namespace {

using test::PointerLog;
using test::RectSetup;
using test::UiScene;

// A centred 200 x 100 target (x 440..640, y 910..1010) and two small ones side by side near the
// bottom-left corner (x 100..108 and 109..117, y 100..108), on a screen at the reference size.
const RectSetup kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {200, 100}};
// With anchors and pivot at the lower left, the offset is the target's corner. At 8 units wide it
// is small enough for the pointer to leave it while still under the 10 pixel drag threshold: from
// x 104 to 111 is a move of 7.
const RectSetup kSmall{{0, 0}, {0, 0}, {0, 0}, {100, 100, 0}, {8, 8}};
const RectSetup kSmallNext{{0, 0}, {0, 0}, {0, 0}, {109, 100, 0}, {8, 8}};

// Targets keep a pointer to the log and listeners may capture the scene, so an instance has to
// stay where it was built and must not be copied or moved.
struct PointerScene {
  UiScene scene;
  std::string log;

  explicit PointerScene(int width = 1080, int height = 1920) : scene(width, height) {}

  // Adds a rectangle that logs its events; the name given here is what its log entries begin with.
  SceneObject& target(const std::string& name, const RectSetup& r, SceneObject* parent = nullptr) {
    SceneObject& o = scene.add(name, r, parent);
    o.addComponent<PointerLog>().log = &log;
    return o;
  }
  // The sample is fed before the frame runs, so that frame handles it. An empty optional means no
  // pointer is on the screen.
  void frame(std::optional<PointerSample> sample) {
    scene.ui.feedPointer(sample);
    scene.world.frame(1.0f / 60.0f);
  }
  void frame(PointerPhase phase, Vec2 at) { frame(PointerSample{0, at, phase}); }
  // Press and release each get a frame of their own, as the shortest possible tap.
  void tap(Vec2 at) {
    frame(PointerPhase::pressed, at);
    frame(PointerPhase::released, at);
  }
};

struct Step {
  std::optional<PointerPhase> phase;  // none: no pointer on the screen
  Vec2 at{0.0f};
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  // The whole log in the notation of PointerLog, trailing space included, so an extra or missing
  // event fails the case.
  const char* expected;
};

constexpr auto kPress = PointerPhase::pressed;
constexpr auto kHeld = PointerPhase::held;
constexpr auto kRelease = PointerPhase::released;
constexpr auto kCancel = PointerPhase::cancelled;

TEST(PointerEvents, PressesBecomeTapsReleasesOffTheObjectAndDrags) {
  // The wobble ends 6 right and 3 up, about 6.7 pixels away, so it still clicks. The release at x
  // 111 is only 7 away but lies on the neighbour: the pressed object gets its up without a click,
  // and the neighbour gets nothing. In the drag case the first move of 20 gives both dragBegin and
  // drag, the next gives drag, and the held frame without movement gives none. Passing the
  // threshold on the release frame starts no drag, yet the click is lost too.
  const SequenceCase cases[] = {
      {"plain tap",
       {{kPress, {540, 960}}, {kHeld, {540, 960}}, {kRelease, {540, 960}}},
       "Centre.down(e-) Centre.up(e-) Centre.click(e-) "},
      {"a wobble under the threshold is still a tap",
       {{kPress, {540, 960}}, {kHeld, {545, 962}}, {kRelease, {546, 963}}},
       "Centre.down(e-) Centre.up(e-) Centre.click(e-) "},
      {"released off the object",
       {{kPress, {104, 104}}, {kHeld, {106, 104}}, {kRelease, {111, 104}}},
       "Small.down(e-) Small.up(--) "},
      {"released over nothing", {{kPress, {104, 104}}, {kRelease, {104, 96}}}, "Small.down(e-) Small.up(--) "},
      {"drag",
       {{kPress, {540, 960}}, {kHeld, {560, 960}}, {kHeld, {580, 960}}, {kHeld, {580, 960}}, {kRelease, {580, 960}}},
       "Centre.down(e-) Centre.dragBegin(-d) Centre.drag(-d) Centre.drag(-d) Centre.up(-d) Centre.dragEnd(-d) "},
      {"a drag back onto the object does not click",
       {{kPress, {540, 960}}, {kHeld, {600, 960}}, {kHeld, {540, 960}}, {kRelease, {540, 960}}},
       "Centre.down(e-) Centre.dragBegin(-d) Centre.drag(-d) Centre.drag(-d) Centre.up(-d) Centre.dragEnd(-d) "},
      {"crossing the threshold on the release frame is no drag",
       {{kPress, {540, 960}}, {kRelease, {560, 960}}},
       "Centre.down(e-) Centre.up(--) "},
      {"canceled", {{kPress, {540, 960}}, {kHeld, {540, 960}}, {kCancel, {540, 960}}}, "Centre.down(e-) Centre.up(--) "},
      {"the pointer vanishes", {{kPress, {540, 960}}, {std::nullopt, {}}}, "Centre.down(e-) Centre.up(--) "},
      {"pressed over nothing", {{kPress, {20, 20}}, {kHeld, {540, 960}}, {kRelease, {540, 960}}}, ""},
      {"held before anything was watched", {{kHeld, {540, 960}}, {kRelease, {540, 960}}}, ""},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case, so no press or log text carries over.
    PointerScene s;
    s.target("Centre", kCentre);
    s.target("Small", kSmall);
    s.target("SmallNext", kSmallNext);
    // Wrapping the sample in an optional gives both branches a common type; a step without a phase
    // becomes a frame without a pointer.
    for (const Step& step : c.steps) s.frame(step.phase ? std::optional(PointerSample{0, step.at, *step.phase}) : std::nullopt);
    EXPECT_EQ(s.log, c.expected) << c.name;
    // However the sequence ended, by release, cancel or the pointer vanishing, no press may be
    // left over.
    EXPECT_FALSE(s.scene.ui.pointer().pressing()) << c.name;
  }
}

TEST(PointerEvents, EventDataFollowsThePointer) {
  PointerScene s;
  SceneObject& centre = s.target("Centre", kCentre);
  s.frame(kPress, {540, 960});
  // Held by reference on purpose: the checks after the next frame read the same event as it is
  // updated.
  const PointerEvent& e = s.scene.ui.pointer().current();
  EXPECT_EQ(e.pressed, &centre);
  EXPECT_EQ(e.pressPosition, Vec2(540, 960));
  s.frame(kHeld, {530, 990});
  EXPECT_EQ(e.position, Vec2(530, 990));
  // From (540, 960) to (530, 990) is (-10, 30), about 31.6 pixels long. That is past the
  // threshold, so the event turns into a drag and can no longer click.
  EXPECT_EQ(e.delta, Vec2(-10, 30));
  EXPECT_TRUE(e.dragging);
  EXPECT_FALSE(e.eligibleForClick);
}

struct TopmostCase {
  const char* name;
  // Arranges the scene over the centre target; returns nothing, the log tells who was hit.
  void (*arrange)(PointerScene&, SceneObject& centre);
  const char* expected;
};

// Each arrangement adds something at or over the centre target. Where the addition must not be
// hit, the press has to fall through to "Centre".
const TopmostCase kTopmostCases[] = {
    {"a later sibling is drawn over an earlier one", [](PointerScene& s, SceneObject&) { s.target("Later", kCentre); },
     "Later.down(e-) "},
    {"a child is drawn over its parent", [](PointerScene& s, SceneObject& centre) { s.target("Child", kCentre, &centre); },
     "Child.down(e-) "},
    {"an object without a handler lets the pointer through",
     [](PointerScene& s, SceneObject&) { s.scene.add("Image", kCentre).addComponent<UiImage>(); }, "Centre.down(e-) "},
    {"a rect that is no raycast target lets the pointer through",
     [](PointerScene& s, SceneObject&) { s.target("Glass", kCentre).getComponent<UiRect>()->pointerTarget = false; },
     "Centre.down(e-) "},
    {"an inactive object is never hit", [](PointerScene& s, SceneObject&) { s.target("Hidden", kCentre).setActive(false); },
     "Centre.down(e-) "},
    {"nor is the child of an inactive object",
     [](PointerScene& s, SceneObject&) {
       // Only the panel is switched off; the child inside is still active itself, so the case
       // fails if parents are not taken into account.
       SceneObject& panel = s.scene.add("Panel", kCentre);
       s.target("InPanel", kCentre, &panel);
       panel.setActive(false);
     },
     "Centre.down(e-) "},
    {"a disabled handler does not receive",
     [](PointerScene& s, SceneObject&) { s.target("Off", kCentre).getComponent<PointerLog>()->setEnabled(false); },
     "Centre.down(e-) "},
    {"a rect outside any canvas is not on the screen",
     [](PointerScene& s, SceneObject&) {
       // Created directly in the world with no canvas above it, so even a huge rectangle with a
       // handler takes no part in the screen's hit test.
       SceneObject& o = s.scene.world.createObject("World");
       o.addComponent<UiRect>().sizeBeyondAnchors = {5000, 5000};
       o.addComponent<PointerLog>().log = &s.log;
     },
     "Centre.down(e-) "},
    {"a later canvas is drawn over an earlier one",
     [](PointerScene& s, SceneObject&) {
       // A separate root made after the scene's own canvas, which puts it later in drawing order
       // and therefore on top.
       SceneObject& overlay = s.scene.world.createObject("Overlay");
       overlay.addComponent<UiRect>();
       overlay.addComponent<UiCanvas>();
       s.target("OnOverlay", kCentre, &overlay);
     },
     "OnOverlay.down(e-) "},
};

TEST(PointerEvents, TheTopmostActiveTargetReceivesThePress) {
  for (const auto& c : kTopmostCases) {
    PointerScene s;
    // Created before the arrangement runs, so siblings added there come later and are drawn over
    // it.
    SceneObject& centre = s.target("Centre", kCentre);
    c.arrange(s, centre);
    s.frame(kPress, {540, 960});
    EXPECT_EQ(s.log, c.expected) << c.name;
  }
}

TEST(PointerEvents, ADragBeginsOnceThePointerIsTheThresholdAwayScaledWithTheScreen) {
  // 10 reference pixels, times the screen's scale (2 on a 2160-wide screen); a move of exactly
  // the threshold is a drag.
  struct {
    int width, height;
    // The distance counts, not the travel along one axis: {6, -8} is 10 long and drags, though
    // neither part reaches 10. On the 2160-wide screen the threshold is 20, so 19.9 is still a tap
    // and 20 is a drag.
    Vec2 move;
    bool drags;
  } cases[] = {{1080, 1920, {9, 0}, false},     {1080, 1920, {9.99f, 0}, false}, {1080, 1920, {10, 0}, true},
               {1080, 1920, {6, -8}, true},     {1080, 1920, {11, 0}, true},     {2160, 3840, {15, 0}, false},
               {2160, 3840, {19.9f, 0}, false}, {2160, 3840, {0, 20}, true},     {2160, 3840, {25, 0}, true}};
  for (const auto& c : cases) {
    PointerScene s(c.width, c.height);
    s.target("Centre", kCentre);
    const Vec2 centre{c.width / 2.0f, c.height / 2.0f};
    s.frame(kPress, centre);
    s.frame(kHeld, centre + c.move);
    EXPECT_EQ(s.scene.ui.pointer().current().dragging, c.drags) << c.width << " moved " << c.move.x << ", " << c.move.y;
    // Dragging and being eligible for a click exclude each other here, so each row checks both
    // sides of the threshold.
    EXPECT_EQ(s.scene.ui.pointer().current().eligibleForClick, !c.drags) << c.width << " moved " << c.move.x << ", " << c.move.y;
  }
}

// The base is built first, so its scene already exists when the button member is added to it.
struct ButtonScene : PointerScene {
  Button& button = scene.add("Retry", kCentre).addComponent<Button>();
  int clicks = 0;
  ButtonScene() {
    button.clicked.add([this] { ++clicks; });
  }
};

TEST(PointerEvents, ATapClicksAButtonAndSubmitClicksItAgain) {
  ButtonScene s;
  s.tap({540, 960});
  EXPECT_EQ(s.clicks, 1);
  // The tap also selects the button, and the submit below is sent to the selection, not to a
  // position.
  EXPECT_EQ(s.scene.ui.pointer().selected(), &s.button.sceneObject());
  s.scene.ui.submit(s.scene.world);
  EXPECT_EQ(s.clicks, 2);
  // Nothing lies at (20, 20), so this press clears the selection and the next submit has no
  // receiver.
  s.tap({20, 20});
  s.scene.ui.submit(s.scene.world);
  EXPECT_EQ(s.clicks, 2) << "pressing elsewhere drops the selection";
}

TEST(PointerEvents, ButtonsStillClickWhileTheGameIsFrozen) {
  ButtonScene s;
  // Stops game time while frames keep running: pointer handling must not depend on scaled time.
  s.scene.world.time().timeScale = 0.0f;
  s.tap({540, 960});
  EXPECT_EQ(s.clicks, 1) << "the retry button of a frozen game-over panel";
}

TEST(PointerEvents, ANonInteractableButtonCatchesTheTapButDoesNotClick) {
  ButtonScene s;
  // New targets are added last and would cover the button; index 0 moves this one beneath it.
  s.target("Below", kCentre).transform().setSiblingIndex(0);
  s.button.interactable = false;
  s.tap({540, 960});
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.log, "") << "the button is on top and keeps the tap from what lies below";
  // A button that cannot be used is not selected either, so the submit below does nothing.
  EXPECT_EQ(s.scene.ui.pointer().selected(), nullptr);
  s.scene.ui.submit(s.scene.world);
  EXPECT_EQ(s.clicks, 0);
}

// Throws from its down handler; the frame loop logs it and the object's other handlers still run.
class ThrowingHandler : public Component, public PointerDownHandler {
  ENGINE_COMPONENT(ThrowingHandler, 0)

 public:
  void onPointerDown(const PointerEvent&) override { throw std::runtime_error("handler failed"); }
};

TEST(PointerEvents, AFailingHandlerDoesNotStopTheOthers) {
  PointerScene s;
  SceneObject& o = s.scene.add("Centre", kCentre);
  // Added ahead of the log on the same object. The log must still receive the down, and the later
  // up and click must follow as in any tap.
  o.addComponent<ThrowingHandler>();
  o.addComponent<PointerLog>().log = &s.log;
  s.tap({540, 960});
  EXPECT_EQ(s.log, "Centre.down(e-) Centre.up(e-) Centre.click(e-) ");
}

// Plays one touch list per frame.
class ListSource final : public TouchSource {
 public:
  explicit ListSource(std::vector<std::vector<Touch>> frames) : frames_(std::move(frames)) {}
  void sample(double, TouchList& out) override {
    // Emptied first so that touches of the previous frame do not stay in the list. Once the frames
    // run out, the source goes on reporting no touches.
    out.clear();
    if (next_ < frames_.size())
      for (const Touch& t : frames_[next_]) out.push(t);
    ++next_;
  }

 private:
  std::vector<std::vector<Touch>> frames_;
  std::size_t next_ = 0;
};

TEST(PointerEvents, TheFirstFingerOfTheTouchListDrivesTheUi) {
  PointerScene s;
  s.target("Centre", kCentre);
  s.target("Small", kSmall);
  using P = TouchPhase;
  // Finger 3 presses first and drives the UI. Finger 5 lands on the small target while 3 is down
  // and is ignored. In the third frame 5 is listed first, yet 3 is still the one followed, so its
  // release clicks. Finger 5 then lifts without any event, and finger 7, starting with no other
  // finger down, taps the small target normally.
  s.scene.world.system<InputSystem>().setSource(std::make_unique<ListSource>(std::vector<std::vector<Touch>>{
      {{3, {540, 960}, {0, 0}, P::Began}},
      {{3, {540, 960}, {0, 0}, P::Stationary}, {5, {104, 104}, {0, 0}, P::Began}},
      {{5, {104, 104}, {0, 0}, P::Stationary}, {3, {541, 960}, {1, 0}, P::Ended}},
      {{5, {104, 104}, {0, 0}, P::Ended}},
      {{7, {104, 104}, {0, 0}, P::Began}},
      {{7, {104, 104}, {0, 0}, P::Ended}},
  }));
  // One frame for each touch list. The world is run directly because the scene's own frame helper
  // would feed a pointer sample of its own.
  for (int i = 0; i < 6; ++i) s.scene.world.frame(1.0f / 60.0f);
  EXPECT_EQ(s.log,
            "Centre.down(e-) Centre.up(e-) Centre.click(e-) "
            "Small.down(e-) Small.up(e-) Small.click(e-) ")
      << "the second finger, already held when the first lifted, is ignored";
}

}  // namespace
}  // namespace engine
