/*
 * Checks what a ram does to a traffic car and to the game: crash count, countdown bonus, level,
 * label, slide, spin and removal. The tests put a car on a Road and mostly hand contacts straight
 * to the CarBody relay on its body, so no real overlap is needed; frames of a sixtieth of a second
 * then run the timers. Results are read from the Manager, the level index, the car's follower and
 * body, and what the Road recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/play/Manager.h"
#include "game/scene/CarScene.h"
#include "game/scene/VibrationTimeline.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCar3.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/CarLayers.h"
#include "game/vehicles/MainCar.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/math/Rotation.h"
#include "platform/physics/MeshCollider.h"
#include "platform/text/WorldText.h"

namespace {

using gametest::Road;
using ::testing::ElementsAre;
using Utility = GameManager::GameManagerUtility;

constexpr float kStep = 1.0f / 60.0f;

// The relay is on the body object, not on the car's root, and is dereferenced unchecked: the car
// must already be set up, as it is when carAt returns.
CarBody& relayOf(OtherCar3& car) { return *car.targetCarObj->getComponent<CarBody>(); }

// Rams `car` with the player's body trigger as the relay would report it.
void ram(Road& r, OtherCar3& car) { relayOf(car).onTriggerBegin(r.bodyTrigger()); }
void leave(Road& r, OtherCar3& car) { relayOf(car).onTriggerEnd(r.bodyTrigger()); }

TEST(OtherCar3, SetsUpItsBodyRelayAndSwitchesOffTheMeshCollider) {
  Road r(true);
  OtherCar3& car = r.carAt(40.0f, 5.0f);
  EXPECT_NE(car.targetCarObj->getComponent<CarBody>(), nullptr);
  EXPECT_FALSE(car.targetCarObj->getComponent<engine::MeshCollider>()->enabled());
  EXPECT_EQ(car.follower.get(), car.getComponent<engine::PathFollower>());
}

TEST(OtherCar3, WaitsUntilTheTrafficIsGeneratedThenDrivesAtItsSpeed) {
  Road r(true);
  OtherCar3& car = r.carAt(40.0f, 5.0f);
  // The flag is cleared before the car's first frame here, and setting it later must be enough to
  // start the same car.
  r.manager().isAllOtherCarGenerated = false;
  r.frame(kStep);
  EXPECT_EQ(car.follower->followSpeed, 0.0f);
  r.manager().isAllOtherCarGenerated = true;
  r.frame(kStep);
  EXPECT_EQ(car.follower->followSpeed, 100.0f);
}

TEST(OtherCar3, OnlyThePlayersLayerCrashesIt) {
  const struct {
    int layer;
    bool crashes;
  } cases[] = {{CarLayers::mainCar, true},   {CarLayers::ground, false},   {CarLayers::carSensor, false},
               {CarLayers::otherCar, false}, {CarLayers::crashCar, false}, {CarLayers::chaseCar, false}};
  for (const auto& c : cases) {
    Road r(true);
    OtherCar3& car = r.carAt(40.0f, 5.0f);
    relayOf(car).onTriggerBegin(r.probe(c.layer));
    EXPECT_EQ(car.isCrashed, c.crashes) << "layer " << c.layer;
    EXPECT_EQ(r.manager().crashTotalCount, c.crashes ? 1 : 0) << "layer " << c.layer;
  }
}

TEST(OtherCar3, ALongOverlapIsOneCrash) {
  Road r(true);
  // Starting at 20 leaves room for the bonus: one crash gives 21, while counting the continued
  // contact would show up as 22 or more instead of being hidden by the cap of 30.
  r.manager().countdownSeconds = 20.0f;
  OtherCar3& car = r.carAt(-3.0f, 2.0f);  // alongside the player's body
  r.step();
  for (int i = 0; i < 20; ++i) relayOf(car).onTriggerContinue(r.bodyTrigger());  // and it goes on
  r.steps(20);
  EXPECT_EQ(r.manager().crashTotalCount, 1);
  EXPECT_FLOAT_EQ(r.manager().countdownSeconds, 21.0f);
  EXPECT_EQ(car.targetCarObj->layer(), CarLayers::crashCar);
}

TEST(OtherCar3, ASecondContactCountsOnlyAfterTheCoolDown) {
  Road r(true);
  r.manager().countdownSeconds = 20.0f;
  OtherCar3& car = r.carAt(40.0f, 5.0f);
  ram(r, car);
  leave(r, car);
  // All times run from the first ram. The second contact comes at frame 30 (0.5 s) and is ignored;
  // the third comes at frame 61 (1.02 s) and counts.
  r.frames(30, kStep);  // half a second: still cooling down
  ram(r, car);
  EXPECT_EQ(r.manager().crashTotalCount, 1);
  leave(r, car);
  r.frames(31, kStep);  // past the second; the car has one more to go
  // -1 is the timer's value once the cool-down is over.
  EXPECT_FLOAT_EQ(car.crashTimer, -1.0f);
  ram(r, car);
  EXPECT_EQ(r.manager().crashTotalCount, 2);
  EXPECT_FLOAT_EQ(r.manager().countdownSeconds, 22.0f);
  // Frame 121 is 2.02 s after the first ram but only 1 s after the counted second one, so this
  // also shows that a later crash does not put off the removal.
  r.frames(60, kStep);
  EXPECT_TRUE(r.trafficCars().empty());  // removed two seconds after the first crash
}

TEST(OtherCar3, TheBonusNeverTakesTheCountdownAboveThirty) {
  // The bonus is one second, cut at the cap: 29.5 would become 30.5 and ends at 30, while 12
  // simply becomes 13.
  const struct { float before, after; } cases[] = {{29.5f, 30.0f}, {29.0f, 30.0f}, {12.0f, 13.0f}, {30.0f, 30.0f}};
  for (const auto& c : cases) {
    Road r(true);
    r.manager().countdownSeconds = c.before;
    ram(r, r.carAt(40.0f, 5.0f));
    EXPECT_FLOAT_EQ(r.manager().countdownSeconds, c.after) << c.before;
  }
}

TEST(OtherCar3, NormalAndTutorialRamsCountAlikeButPayDifferently) {
  struct Case {
    bool normal;
    const char* text;
    engine::Color color;
    float countdownAfter;
    bool secondLine;
  };
  const Case cases[] = {{true, "+1sec", {0.0f, 1.0f, 1.0f, 1.0f}, 11.0f, true},
                        {false, "Good!", {1.0f, 0.92156863f, 0.015686275f, 1.0f}, 10.0f, false}};
  for (const Case& c : cases) {
    Road r(c.normal);
    Manager& m = r.manager();
    OtherCar3& car = r.carAt(40.0f, 5.0f, 3);
    m.countdownSeconds = 10.0f;
    m.crashContinueCount = 2.0f;  // this ram makes it a chain of three
    // Created before the ram so that its pulse falls inside the recorded time.
    gametest::VibrationTimeline vibrations(r);
    ram(r, car);
    EXPECT_FLOAT_EQ(m.countdownSeconds, c.countdownAfter) << c.text;
    EXPECT_EQ(m.crashTotalCount, 1);
    EXPECT_FLOAT_EQ(m.crashContinueCount, 3.0f);
    EXPECT_FLOAT_EQ(m.crashContinueTimer, 0.5f);
    // The car is of tier 3, so in normal play the ram also moves the level from 0 to 1; in the
    // tutorial the index stays where it is.
    EXPECT_EQ(Utility::GetCurrentLevelIndex(), c.normal ? 1 : 0) << c.text;
    auto labels = r.labels();
    ASSERT_EQ(labels.size(), 1u) << c.text;
    EXPECT_EQ(labels[0]->targetText1->text(), c.text);
    EXPECT_EQ(labels[0]->targetText1->color(), c.color);
    EXPECT_EQ(labels[0]->targetText2->sceneObject().activeItself(), c.secondLine);
    // The label's half second is checked in two steps: at frame 20 (0.33 s) the pulses are read,
    // and by frame 32 (0.53 s) the label must be gone.
    r.frames(20, kStep);
    EXPECT_THAT(vibrations.pulses(), ElementsAre(gametest::VibrationTimeline::Pulse{1, 60})) << c.text;
    r.frames(12, kStep);
    EXPECT_TRUE(r.labels().empty()) << "shown for half a second";
  }
}

TEST(OtherCar3, ARamByHigherTierTrafficAdvancesTheLevel) {
  // A ram advances the level when the car's tier is greater than the current index: at index 1,
  // tier 1 does nothing and tier 2 advances. Indices 3 and 4 have no higher tier among these cases
  // and stay put.
  const struct {
    int index, tier;
    bool advances;
  } cases[] = {{0, 1, true},  {0, 2, true},  {0, 3, true}, {1, 1, false}, {1, 2, true}, {1, 3, true},
               {2, 1, false}, {2, 2, false}, {2, 3, true}, {3, 3, false}, {4, 1, false}};
  for (const auto& c : cases) {
    Road r(true);
    Utility::SetLevelIndex(c.index);
    // Drops what the set-up recorded, so that the lines counted below come from the ram alone.
    r.recorder.clear();
    ram(r, r.carAt(40.0f, 5.0f, c.tier));
    // Three levels in a cycle: index 2 rammed by tier 3 gives (2 + 1) % 3 = 0.
    const int expected = c.advances ? (c.index + 1) % 3 : c.index;
    EXPECT_EQ(Utility::GetCurrentLevelIndex(), expected) << "index " << c.index << " tier " << c.tier;
    const auto analytics = r.recorder.lines("analytics");
    EXPECT_EQ(analytics.size(), c.advances ? 2u : 0u) << "complete, then the next level's start";
  }
}

TEST(OtherCar3, TheClearCountRaisesGameClearOnEveryCrashFromItOn) {
  Road r(true);
  std::vector<float> raised;
  r.manager().OnGameClear.add([&](float delay) { raised.push_back(delay); });
  // The first ram makes 29 and must stay silent; the next two make 30 and 31, and both raise the
  // event with a delay of 1.5. A fresh car is used each time because the cool-down of a car
  // already hit would swallow the contact.
  r.manager().crashTotalCount = 28;
  ram(r, r.carAt(40.0f, 5.0f));
  EXPECT_TRUE(raised.empty());
  ram(r, r.carAt(60.0f, 5.0f));
  ram(r, r.carAt(80.0f, -5.0f));
  EXPECT_EQ(raised, (std::vector<float>{1.5f, 1.5f}));
  EXPECT_EQ(r.manager().crashTotalCount, 31);
}

TEST(OtherCar3, SlidesAwayFromTheSideItWasHitFrom) {
  // `bx` is the body's offset across the road and `ox` the hitter's. The body moves away from the
  // hitter: body at 5, hitter at 0 gives +1; body at 0, hitter at 2 gives -1. When both are level
  // the body's own offset decides: 3 gives +1, while 0 and -3 give -1.
  const struct {
    float bx, ox, side;
  } cases[] = {{5, 0, 1}, {-5, 0, -1}, {0, 2, -1}, {0, -2, 1}, {3, 3, 1}, {0, 0, -1}, {-3, -3, -1}};
  for (const auto& c : cases) {
    Road r(true);
    OtherCar3& car = r.carAt(40.0f, c.bx);
    engine::Collider& hitter = r.probe(CarLayers::mainCar);
    // Level with the car along the road, `ox` across it, in the car root's frame.
    hitter.transform().setPosition(car.transform().transformPoint({c.ox, 0.5f, 0.0f}));
    relayOf(car).onTriggerBegin(hitter);
    r.frames(30, kStep);
    const float moved = car.targetCarObj->transform().localPosition().x - c.bx;
    // Thirty frames are half a second, and the slide runs at 40 units a second, hence 20.
    EXPECT_NEAR(moved, c.side * 20.0f, 1.0f) << "bx " << c.bx << " ox " << c.ox;
    // Both bursts ride on the hitter at (s, 1, -1), three times their size.
    std::vector<engine::Transform*> effects;
    for (engine::Transform* t : hitter.transform().children())
      if (t->sceneObject().getComponent<engine::ParticleEffect>()) effects.push_back(t);
    ASSERT_EQ(effects.size(), 2u);
    for (engine::Transform* e : effects) {
      EXPECT_EQ(e->localPosition(), engine::Vec3(c.side, 1.0f, -1.0f));
      EXPECT_EQ(e->localScale(), engine::Vec3(1.5f));
    }
    // The first is tilted 30 degrees up, then turned 80 degrees to the side.
    const engine::Quat expected = engine::fromEuler(-30.0f, c.side * 80.0f, 0.0f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(effects[0]->localRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_EQ(effects[1]->localRotation(), engine::identityRotation());
    // No player's car above the hitter: the ram still counts, only the label has nowhere to go.
    EXPECT_EQ(r.manager().crashTotalCount, 1);
    EXPECT_TRUE(r.labels().empty());
    EXPECT_TRUE(r.errorLines.empty());
    r.frames(144, kStep);  // 2.9 s
    EXPECT_EQ(hitter.transform().childCount(), 2u);
    // Counting the 30 frames above, the bursts are still there at frame 174 (2.9 s) and gone by
    // frame 183 (3.05 s).
    r.frames(9, kStep);
    EXPECT_EQ(hitter.transform().childCount(), 0u) << "the bursts last three seconds";
  }
}

TEST(OtherCar3, TheRamSetsItToNinetyFivePercentOfThePlayersSpeedUntilItsNextFrame) {
  Road r(true);
  OtherCar3& car = r.carAt(40.0f, 0.0f);
  // A speed other than 100 tells the two sources apart: right after the ram 130 * 0.95 = 123.5,
  // one frame later 99.99 from the car's own speed.
  r.playerFollower().followSpeed = 130.0f;  // not the traffic's own 100
  ram(r, car);
  EXPECT_FLOAT_EQ(car.follower->followSpeed, 130.0f * 0.95f);
  r.frame(kStep);
  EXPECT_FLOAT_EQ(car.follower->followSpeed, 100.0f * 0.9999f) << "then its own speed, slowly fading";
}

TEST(OtherCar3, SpinsTwoTurnsAndSlidesEightyUnitsWhileItsRootDrivesOn) {
  Road r(true);
  OtherCar3& car = r.carAt(40.0f, 0.0f);
  car.follower->following = true;
  engine::Transform& body = car.targetCarObj->transform();
  const float rootStart = car.follower->distance();
  ram(r, car);
  float turned = 0.0f;
  engine::Vec3 forward = body.forward();
  const int frames = 117;  // 1.95 s: just before the removal
  for (int i = 0; i < frames; ++i) {
    r.frame(kStep);
    const engine::Vec3 now = body.forward();
    // Adds up the signed turn of each frame, about 6 degrees, which is well inside the half turn
    // atan2 can tell apart. Comparing only the first and last heading would lose the full turns;
    // the sum reaches 702 degrees.
    turned += glm::degrees(std::atan2(glm::cross(forward, now).y, glm::dot(forward, now)));
    forward = now;
  }
  EXPECT_NEAR(std::fabs(turned), 360.0f * 1.95f, 2.0f);
  EXPECT_NEAR(std::fabs(body.localPosition().x), 40.0f * 1.95f, 0.5f);
  EXPECT_NEAR(car.follower->distance() - rootStart, 100.0f * 0.9999f * 1.95f, 2.0f);
  // The factor is expected once, not compounded: 117 rounds of it would leave about 98.8.
  EXPECT_FLOAT_EQ(car.follower->followSpeed, 100.0f * 0.9999f);
  r.frames(4, kStep);
  EXPECT_TRUE(r.trafficCars().empty());
}

}  // namespace
