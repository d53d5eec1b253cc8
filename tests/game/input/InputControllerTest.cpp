/*
 * Drives the input component with a scripted touch source and checks the records it raises, its
 * readout text and the static queries about the first touch. A test changes the tracker and then
 * runs a frame, in which the component raises either OnInput or OnInputNone. A record holds the
 * touch position in pixels, the drag since the touch began, the horizontal position mapped to
 * -1..1 and the horizontal travel since the last frame. Drag and travel are fractions of the
 * screen width.
 */
#include "game/input/InputController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/input/InputEx.h"
#include "game/scene/TouchFeed.h"
#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiText.h"

namespace {

using ::testing::ElementsAre;

constexpr float kStep = 1.0f / 60.0f;

// The input component on its own, with a readout text, a main camera and a listener that keeps
// what each frame raised.
struct Touches {
  engine::World world;
  gametest::TouchFeed* feed = nullptr;
  InputController* input = nullptr;
  engine::UiText* readout = nullptr;
  std::vector<InputRecord> records;  // one per OnInput
  std::vector<char> events;          // 'i' OnInput, 'n' OnInputNone, per frame

  explicit Touches(float width = 1080.0f, bool withReadout = true) {
    world.setScreenSize({width, 1920.0f});
    auto source = std::make_unique<gametest::TouchFeed>();
    // The pointer is taken before the source is moved into the input system, which owns it from
    // then on. It is valid only while the world keeps that source.
    feed = source.get();
    world.system<engine::InputSystem>().setSource(std::move(source));
    engine::SceneObject& camera = world.createObject("Camera");
    // Fractions and a negative value make the readout show that it cuts towards zero: 3.7 becomes
    // 3, -2.2 becomes -2 and 10.9 becomes 10.
    camera.transform().setPosition({3.7f, -2.2f, 10.9f});
    camera.addComponent<engine::Camera>();
    engine::SceneObject& o = world.createObject("Input");
    input = &o.addComponent<InputController>();
    if (withReadout) {
      readout = &world.createObject("Readout").addComponent<engine::UiText>();
      input->positionInfo = readout;
      input->rotationInfo = "rot 1";
    }
    // Both listeners capture this, so the object must stay where it was built for as long as the
    // component can raise events.
    input->OnInput.add([this](InputRecord r) {
      records.push_back(r);
      events.push_back('i');
    });
    input->OnInputNone.add([this] { events.push_back('n'); });
  }
  void frame() { world.frame(kStep); }
  // Needs at least one OnInput so far, as back() on an empty vector is undefined.
  const InputRecord& last() const { return records.back(); }
  // Splits the readout at line breaks and keeps what follows the last one, so a text without a
  // break gives one line. It must not be called when the setup was made without a readout.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::string line;
    for (char c : readout->text) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    out.push_back(line);
    return out;
  }
};

TEST(InputController, HorizontalPositionMapsTheScreenOntoMinusOneToOne) {
  struct Case {
    float x;
    float item3;
  };
  // The mapping is 2 * x / 1080 - 1, so 810 gives 0.5. A touch at 1300, beyond the right edge,
  // would give about 1.41 and is held at 1.
  const Case cases[] = {{540.0f, 0.0f}, {0.0f, -1.0f}, {1080.0f, 1.0f}, {810.0f, 0.5f}, {270.0f, -0.5f}, {1300.0f, 1.0f}};
  for (const Case& c : cases) {
    Touches t;
    t.feed->tracker.down(0, {c.x, 100.0f});
    t.frame();
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_FLOAT_EQ(t.last().Item3, c.item3) << c.x;
    EXPECT_EQ(t.last().Item1, engine::Vec2(c.x, 100.0f));
  }
}

TEST(InputController, TheFirstFrameOfATouchHasNoDragAndLaterFramesMeasureFromItsStart) {
  Touches t;
  t.feed->tracker.down(0, {100.0f, 200.0f});
  t.frame();
  EXPECT_EQ(t.last().Item2, engine::Vec3(0.0f));
  EXPECT_EQ(t.lines()[3], "tap: down");
  // Moves 270 pixels on both axes. 270 / 1080 is 0.25, while dividing y by the height of 1920
  // would give about 0.14.
  t.feed->tracker.move(0, {370.0f, 470.0f});
  t.frame();
  // Both axes divided by the screen width.
  EXPECT_FLOAT_EQ(t.last().Item2.x, 0.25f);
  EXPECT_FLOAT_EQ(t.last().Item2.y, 0.25f);
  EXPECT_EQ(t.last().Item2.z, 0.0f);
  EXPECT_FLOAT_EQ(t.last().Item4, 0.25f);
  EXPECT_EQ(t.lines()[3], "tap: stay");
  // Without a new move the drag from the start stays at 0.25, but the travel of this frame drops
  // to 0.
  t.frame();
  EXPECT_EQ(t.last().Item4, 0.0f) << "a finger that does not move travels nothing";
  EXPECT_FLOAT_EQ(t.last().Item2.x, 0.25f);
}

TEST(InputController, WithoutVerticalDragItsComponentIsZero) {
  Touches t;
  t.input->enabledY = false;
  t.feed->tracker.down(0, {100.0f, 200.0f});
  t.frame();
  // A purely vertical move of 700 pixels, which would give a y of about 0.65 if the vertical drag
  // were enabled.
  t.feed->tracker.move(0, {100.0f, 900.0f});
  t.frame();
  EXPECT_EQ(t.last().Item2, engine::Vec3(0.0f));
}

TEST(InputController, EveryFrameRaisesExactlyOneOfTheTwoEvents) {
  Touches t;
  t.frame();
  t.feed->tracker.down(0, {10.0f, 10.0f});
  t.frame();
  t.frame();
  t.feed->tracker.up(0);
  t.frame();  // the frame the only finger lifts
  t.frame();
  EXPECT_THAT(t.events, ElementsAre('n', 'i', 'i', 'n', 'n'));
  // With no input the readout shrinks to this one line; the position and rotation lines are gone.
  EXPECT_EQ(t.readout->text, "tap: up");
}

TEST(InputController, OnlyTheFirstTouchIsReadTheSecondKeepsTheTapAlive) {
  Touches t;
  t.feed->tracker.down(0, {100.0f, 100.0f});
  t.frame();
  t.feed->tracker.down(1, {900.0f, 100.0f});
  t.frame();
  EXPECT_EQ(t.last().Item1, engine::Vec2(100.0f, 100.0f));
  t.feed->tracker.up(0);
  t.frame();  // the first touch has ended; the second is still held
  EXPECT_THAT(t.events, ElementsAre('i', 'i', 'i'));
  EXPECT_EQ(t.last().Item1, engine::Vec2(100.0f, 100.0f));
  // Exit and stay are both true on this frame, because one finger ended while another is held.
  // Callers can't treat them as exclusive.
  EXPECT_FALSE(InputEx::GetTapEnter());
  EXPECT_TRUE(InputEx::GetTapExit());
  EXPECT_TRUE(InputEx::GetTapStay());
  t.frame();  // now the second finger is the first touch of the list
  EXPECT_EQ(t.last().Item1, engine::Vec2(900.0f, 100.0f));
  EXPECT_EQ(t.lines()[3], "tap: stay") << "it did not begin this frame";
}

TEST(InputController, TheReadoutLinesCharacterForCharacter) {
  Touches t;
  t.feed->tracker.down(0, {12.7f, 30.2f});
  t.frame();
  // The world point of a screen point at distance 0 is the camera's own position.
  EXPECT_THAT(t.lines(),
              ElementsAre("tap: x.12 y.30 z.0", "screen: x.3 y.-2 z.10 / 1080 / -97", "diff: x.0 y.0 z.0", "tap: down", "rot 1"));
  // The position maps to 2 * 1000 / 1080 - 1 = 0.851, shown as 85. The drag is 987.3 / 1080 = 91.4
  // percent in x and -20.2 / 1080 = -1.87 percent in y, cut to 91 and -1.
  t.feed->tracker.move(0, {1000.0f, 10.0f});
  t.frame();
  EXPECT_THAT(t.lines(), ElementsAre("tap: x.1000 y.10 z.0", "screen: x.3 y.-2 z.10 / 1080 / 85", "diff: x.91 y.-1 z.0",
                                     "tap: stay", "rot 1"));
}

TEST(InputController, TheDragLineIsInPercentOfTheScreenWidthTruncated) {
  Touches t(800.0f);
  t.feed->tracker.down(0, {50.0f, 60.0f});
  t.frame();
  // 30 pixels of 800 are 3.75 percent, cut to 3 and not rounded to 4. The position 80 maps to 2 *
  // 80 / 800 - 1 = -0.8, shown as -80.
  t.feed->tracker.move(0, {80.0f, 60.0f});
  t.frame();
  EXPECT_EQ(t.lines()[2], "diff: x.3 y.0 z.0");
  EXPECT_EQ(t.lines()[1], "screen: x.3 y.-2 z.10 / 800 / -80");
}

TEST(InputController, WithoutAReadoutTextOnlyTheEventsHappen) {
  // The setup leaves positionInfo unset here, so the component has to work without a text to write
  // to.
  Touches t(1080.0f, false);
  t.feed->tracker.down(0, {540.0f, 60.0f});
  t.frame();
  t.feed->tracker.up(0);
  t.frame();
  EXPECT_THAT(t.events, ElementsAre('i', 'n'));
}

TEST(InputEx, AnEmptyTouchListAnswersNo) {
  engine::World world;
  // There is neither a touch source nor an input component in this world, so the queries
  // themselves must cope with an empty list.
  world.frame(kStep);
  EXPECT_FALSE(InputEx::GetTapEnter());
  EXPECT_FALSE(InputEx::GetTapStay());
  EXPECT_FALSE(InputEx::GetTapExit());
}

TEST(InputEx, PositionAndMovementOfTheFirstTouch) {
  Touches t;
  t.feed->tracker.down(0, {10.0f, 20.0f});
  t.frame();
  EXPECT_TRUE(InputEx::GetTapEnter());
  EXPECT_EQ(InputEx::tapPosition(), engine::Vec3(10.0f, 20.0f, 0.0f));
  EXPECT_EQ(InputEx::deltaPosition(), engine::Vec2(0.0f));
  t.feed->tracker.move(0, {15.0f, 18.0f});
  t.frame();
  // This movement is in pixels since the last frame, 15 - 10 and 18 - 20, and is not divided by
  // the screen width as the record's values are.
  EXPECT_EQ(InputEx::deltaPosition(), engine::Vec2(5.0f, -2.0f));
}

}  // namespace
