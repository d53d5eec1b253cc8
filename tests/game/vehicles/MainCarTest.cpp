/*
 * Drives a MainCar inside a Road scene and reads back what its contacts change: damage count,
 * countdown, speed, level, labels, particle bursts and vibration. Contacts arrive in two ways:
 * handed straight to the body or front relay, or found by the physics when a traffic car is placed
 * with carAt and r.step() runs. Both relays share collisioningTime, which blocks front hits while
 * it runs, so the order of contacts and frames matters. Road r starts in tutorial mode, where a
 * hit costs no time; tests about lost seconds use Road r(true).
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/play/Manager.h"
#include "game/scene/CarScene.h"
#include "game/scene/VibrationTimeline.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCar3.h"
#include "game/vehicles/CarLayers.h"
#include "game/vehicles/MainCar.h"
#include "platform/core/Camera.h"
#include "platform/core/Trace.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/text/WorldText.h"

namespace {

using gametest::Road;
using gametest::VibrationTimeline;
using ::testing::ElementsAre;
using Pulse = VibrationTimeline::Pulse;
using Utility = GameManager::GameManagerUtility;

constexpr float kStep = 1.0f / 60.0f;
// Both hit labels, "Bad!" and "-3sec", are expected in this colour.
constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

TEST(MainCar, TakesTheCameraRigUnderTheCarTurnedAboutZ) {
  Road r;
  const engine::Transform& rig = r.object("Player/CarParent/CameraRig").transform();
  EXPECT_EQ(rig.parent(), &r.mainCar().transform());
  const engine::Vec3 e = rig.localAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.y, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 90.0f, 1e-3f);
}

TEST(MainCar, BodyContactsArmTheContactTimerForCarsOnly) {
  const struct {
    int layer;
    bool arms;
  } cases[] = {{CarLayers::otherCar, true},
               {CarLayers::crashCar, true},
               {CarLayers::chaseCar, true},
               {CarLayers::ground, false},
               {CarLayers::carSensor, false},
               {CarLayers::mainCar, false},
               {5, false}};
  Road r;
  for (const auto& c : cases) {
    // One Road serves all the cases, so the timer goes back to rest each time; otherwise the 0.1
    // armed by an earlier car layer would still be there for the layers that must not arm it.
    r.mainCar().collisioningTime = -1.0f;
    r.bodyRelay().onTriggerBegin(r.probe(c.layer));
    EXPECT_FLOAT_EQ(r.mainCar().collisioningTime, c.arms ? 0.1f : -1.0f) << "layer " << c.layer;
    EXPECT_EQ(r.manager().damageCount, 0);
  }
}

TEST(MainCar, OnlyTrafficOnItsOwnLayerHurtsTheFront) {
  const struct {
    int layer;
    bool hurts;
  } cases[] = {{CarLayers::otherCar, true}, {CarLayers::crashCar, false},  {CarLayers::chaseCar, false},
               {CarLayers::ground, false},  {CarLayers::carSensor, false}, {CarLayers::mainCar, false}};
  for (const auto& c : cases) {
    // A hit changes the damage count, countdown, speed and both timers at once, so each layer gets
    // a fresh Road. For otherCar the countdown goes from 20 to 17, the contact timer to 0.05 and
    // the slowdown timer to 2; the other layers must leave everything as it was.
    Road r(true);
    r.manager().countdownSeconds = 20.0f;
    r.manager().currentSpeed = 130.0f;
    r.frontRelay().onTriggerBegin(r.probe(c.layer));
    const MainCar& car = r.mainCar();
    EXPECT_EQ(r.manager().damageCount, c.hurts ? 1 : 0) << "layer " << c.layer;
    EXPECT_FLOAT_EQ(r.manager().countdownSeconds, c.hurts ? 17.0f : 20.0f) << "layer " << c.layer;
    EXPECT_FLOAT_EQ(car.collisioningTime, c.hurts ? 0.05f : -1.0f);
    EXPECT_FLOAT_EQ(car.speeddownTime, c.hurts ? 2.0f : -1.0f);
    EXPECT_FLOAT_EQ(r.manager().currentSpeed, c.hurts ? Manager::CarParameter::minSpeed3 : 130.0f);
  }
}

TEST(MainCar, IgnoresFrontContactsWhileTheContactTimerRuns) {
  Road r(true);
  engine::Collider& traffic = r.probe(CarLayers::otherCar);
  r.frontRelay().onTriggerBegin(traffic);
  r.frontRelay().onTriggerContinue(traffic);  // the same hit, a step later
  EXPECT_EQ(r.manager().damageCount, 1);
  // The front hit armed 0.05 s, so 0.06 s lets the timer run out and return to -1.
  r.frame(0.06f);
  EXPECT_FLOAT_EQ(r.mainCar().collisioningTime, -1.0f);
  // A body contact arms the same timer for 0.1 s, which makes the front ignore the traffic hit
  // that follows although the front's own timer has expired. Only after another 0.11 s does a
  // front contact count again, bringing the damage to 2.
  r.bodyRelay().onTriggerBegin(r.probe(CarLayers::crashCar));  // a car alongside
  r.frontRelay().onTriggerBegin(traffic);
  EXPECT_EQ(r.manager().damageCount, 1);
  r.frame(0.11f);
  r.frontRelay().onTriggerBegin(traffic);
  EXPECT_EQ(r.manager().damageCount, 2);
}

// A timer returns to -1 only once it has dropped below zero. 0.05 - 0.25 is negative and resets at
// once, while 0.25 - 0.25 is exactly 0, which floats represent without error, and stays for one
// more frame. At -1 a timer no longer counts down, as the ten extra frames show.
TEST(MainCar, TimersRestAtMinusOne) {
  Road r;
  MainCar& car = r.mainCar();
  car.collisioningTime = 0.05f;
  car.speeddownTime = 0.25f;
  r.frame(0.25f);  // more than the contact timer had left
  EXPECT_FLOAT_EQ(car.collisioningTime, -1.0f);
  EXPECT_FLOAT_EQ(car.speeddownTime, 0.0f);  // exactly used up: 0 until the next frame
  r.frame(kStep);
  EXPECT_FLOAT_EQ(car.speeddownTime, -1.0f);
  r.frames(10, kStep);
  EXPECT_FLOAT_EQ(car.collisioningTime, -1.0f);
  EXPECT_FLOAT_EQ(car.speeddownTime, -1.0f);
}

// A traffic car ahead of the player's root touching the triggers as the physics finds it.
TEST(MainCar, SideContactFreezesWithoutCostingTime) {
  Road r(true);
  r.manager().countdownSeconds = 20.0f;
  // The first argument is the distance ahead of the player's root, here 3 behind it, and the
  // second the offset to the side.
  r.carAt(-3.0f, 2.0f);  // beside the body, clear of the front
  r.step();              // armed to 0.1 by the physics step, then counted down by the frame
  EXPECT_NEAR(r.mainCar().collisioningTime, 0.1f - 0.02f, 1e-6f);
  EXPECT_EQ(r.manager().damageCount, 0);
  EXPECT_FLOAT_EQ(r.manager().countdownSeconds, 21.0f);  // the ram pays a second
}

TEST(MainCar, FrontContactInTheSameStepAsABodyContactIsIgnored) {
  struct Case {
    const char* what;
    float dz;
    int damage;
    float countdown;
  };
  // The front is hit and the traffic car is rammed by the same collider in one step: -3 and +1.
  const Case cases[] = {{"front only", 6.5f, 1, 18.0f}, {"body and front", 2.0f, 0, 21.0f}};
  for (const Case& c : cases) {
    Road r(true);
    r.manager().countdownSeconds = 20.0f;
    r.carAt(c.dz, 0.0f);
    r.step();
    EXPECT_EQ(r.manager().damageCount, c.damage) << c.what;
    EXPECT_FLOAT_EQ(r.manager().countdownSeconds, c.countdown) << c.what;
  }
}

TEST(MainCar, TutorialHitShowsBadAndCostsNoTime) {
  Road r;
  ASSERT_TRUE(r.manager().isTutorialMode);
  r.manager().countdownSeconds = 10.0f;
  // At 40 ahead the car is out of reach, so the hit comes only from the relay call below. Its tier
  // of 3 would advance the level from 0 outside the tutorial; here the index must stay at 0.
  OtherCar3& car = r.carAt(40.0f, 0.0f, 3);
  // Recording has to start before the hit for both of its pulses to be caught.
  VibrationTimeline vibrations(r);
  r.frontRelay().onTriggerBegin(r.bodyOf(car));
  EXPECT_EQ(r.manager().damageCount, 1);
  EXPECT_FLOAT_EQ(r.manager().countdownSeconds, 10.0f);
  EXPECT_EQ(Utility::GetCurrentLevelIndex(), 0);
  auto labels = r.labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->targetText1->text(), "Bad!");
  EXPECT_EQ(labels[0]->targetText1->color(), kMagenta);
  EXPECT_EQ(r.bursts().size(), 1u);
  r.frames(30, kStep);
  // The second pulse leaves the queue a frame after the first and waits 0.2 s (12 frames) more.
  EXPECT_THAT(vibrations.pulses(), ElementsAre(Pulse{1, 150}, Pulse{13, 150}));
}

TEST(MainCar, NormalHitShowsMinusThreeAndTakesTheCountdownBelowZero) {
  Road r(true);
  r.manager().countdownSeconds = 1.0f;
  r.frontRelay().onTriggerBegin(r.probe(CarLayers::otherCar));
  // 1 - 3 = -2: the hit does not clamp the countdown at zero.
  EXPECT_FLOAT_EQ(r.manager().countdownSeconds, -2.0f);
  auto labels = r.labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->targetText1->text(), "-3sec");
  EXPECT_EQ(labels[0]->targetText1->color(), kMagenta);
  // No traffic car above a bare collider: there is no tier to test, and nothing fails.
  EXPECT_EQ(Utility::GetCurrentLevelIndex(), 0);
  EXPECT_TRUE(r.errorLines.empty());
}

// The level moves by one step when the tier is above the current index: index 0 with tier 3 gives
// 1, not 3, and index 1 with tier 1 stays. From index 2 the step leads back to 0, and index 3
// stays whatever the tier.
TEST(MainCar, AHitByHigherTierTrafficAdvancesTheLevel) {
  const struct {
    int index, tier, after;
  } cases[] = {{0, 1, 1}, {0, 3, 1}, {1, 1, 1}, {1, 2, 2}, {2, 2, 2}, {2, 3, 0}, {3, 3, 3}, {3, 1, 3}};
  for (const auto& c : cases) {
    Road r(true);
    // The index is kept behind static calls rather than in the Road, so each case sets its own
    // starting value.
    Utility::SetLevelIndex(c.index);
    OtherCar3& car = r.carAt(40.0f, 0.0f, c.tier);
    r.frontRelay().onTriggerBegin(r.bodyOf(car));
    EXPECT_EQ(Utility::GetCurrentLevelIndex(), c.after) << "index " << c.index << " tier " << c.tier;
  }
}

TEST(MainCar, DamageBurstsAndWobblesTheBody) {
  Road r(true);
  r.frontRelay().onTriggerBegin(r.probe(CarLayers::otherCar));
  auto bursts = r.bursts();
  ASSERT_EQ(bursts.size(), 1u);
  const engine::Transform& burst = bursts[0]->transform();
  EXPECT_EQ(burst.localPosition(), engine::Vec3(0.0f, 1.5f, -2.5f));
  EXPECT_EQ(burst.localRotation(), engine::identityRotation());
  EXPECT_EQ(burst.localScale(), engine::Vec3(3.0f));  // twice the template's 1.5
  // The wobble of damage: (3, 5, 0.05).
  for (float expected : {5.0f, -5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 0.0f}) {
    r.frame(0.05f);
    EXPECT_NEAR(r.roll(), expected, 1e-3f);
  }
  // Seven frames have already run in the loop above, so 32 more make 39 x 0.05 = 1.95 s, and the
  // next two pass the 2 s mark at 2.05 s.
  r.frames(32, 0.05f);
  EXPECT_EQ(r.bursts().size(), 1u);  // 1.95 s
  r.frames(2, 0.05f);
  EXPECT_TRUE(r.bursts().empty());  // removed after 2 s
}

TEST(MainCar, BuffetingShowsEachAngleAtItsTimeAndKeepsTheOtherAngles) {
  struct Case {
    int count;
    float angle;
  };
  for (const Case c : {Case{3, 5.0f}, Case{5, 6.0f}, Case{1, 12.0f}}) {
    Road r;
    // Non-zero x and y angles show that each write replaces z alone.
    r.bodyRelay().transform().setLocalAngles({10.0f, 20.0f, 0.0f});
    r.mainCar().startSequence(r.mainCar().Buffeting(c.count, c.angle, 0.05f));
    EXPECT_NEAR(r.roll(), 0.0f, 1e-3f);  // the first write waits one interval
    for (int i = 0; i < 2 * c.count; ++i) {
      r.frame(0.05f);
      // A count of n gives 2n writes that alternate in sign from the positive side, with the last
      // one bringing the body level. Count 3 at 5 degrees gives 5, -5, 5, -5, 5, 0; count 1 at 12
      // gives 12, 0.
      const float expected = i == 2 * c.count - 1 ? 0.0f : (i % 2 == 0 ? c.angle : -c.angle);
      EXPECT_NEAR(r.roll(), expected, 1e-3f) << c.count << " write " << i;
      const engine::Vec3 e = r.bodyRelay().transform().localAngles();
      EXPECT_NEAR(e.x, 10.0f, 1e-3f);
      EXPECT_NEAR(e.y, 20.0f, 1e-3f);
    }
  }
}

TEST(MainCar, ShowTextFloatsALabelAboveTheBody) {
  // The second line needs both useText2 and a long enough chain: 3 shows it and 2 does not, and
  // without the flag even 5 leaves it hidden.
  const struct {
    bool useText2;
    float chain;
    bool secondLine;
  } cases[] = {{true, 3.0f, true}, {true, 2.0f, false}, {false, 5.0f, false}, {true, 0.0f, false}};
  for (const auto& c : cases) {
    Road r;
    std::vector<std::string> trace;
    // Trace is a shared instance and the sink holds this iteration's vector by reference, so
    // close() follows directly after the one call being traced, before an assertion can leave the
    // test early.
    engine::Trace::instance().setSink([&](const std::string& line) { trace.push_back(line); });
    r.manager().crashContinueCount = c.chain;
    r.mainCar().ShowText("+1sec", {0.0f, 1.0f, 1.0f, 1.0f}, 0.5f, c.useText2);
    engine::Trace::instance().close();
    auto labels = r.labels();
    ASSERT_EQ(labels.size(), 1u);
    ObjectText& label = *labels[0];
    EXPECT_EQ(label.targetCamera.get(), engine::Camera::main());
    EXPECT_EQ(label.transform().localScale(), engine::Vec3(0.3f));
    EXPECT_EQ(label.transform().localPosition(), engine::Vec3(0.0f, 1.0f, -1.0f));
    EXPECT_EQ(label.targetText1->text(), "+1sec");
    EXPECT_EQ(label.targetText1->color(), (engine::Color{0.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(label.targetText2->sceneObject().activeItself(), c.secondLine) << c.chain;
    ASSERT_EQ(trace.size(), 1u);
    const nlohmann::json line = nlohmann::json::parse(trace[0]);
    EXPECT_EQ(line["type"], "label");
    EXPECT_EQ(line["text"], "+1sec");
    // The JSON library compares integers and floating-point numbers by value, so whole numbers
    // here match colour parts written as floats.
    EXPECT_EQ(line["color"], nlohmann::json::array({0, 1, 1, 1}));
    EXPECT_EQ(line["duration"], 0.5);
    // The label was asked for 0.5 s: it is still there at 0.45 s and gone at 0.51 s.
    r.frame(0.45f);
    EXPECT_EQ(r.labels().size(), 1u);
    r.frame(0.06f);
    EXPECT_TRUE(r.labels().empty());
  }
}

}  // namespace
