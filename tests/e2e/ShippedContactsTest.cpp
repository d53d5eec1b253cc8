// Contacts of the shipped cars as a player sees them: the trigger boxes cover what is drawn, a
// traffic car met nose-on is a hit and one swiped from the side a ram at every closing speed the
// game reaches, and the chase car catches when the bodies touch on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/ShippedPlay.h"
#include "game/play/Manager.h"
#include "game/traffic/OtherCar3.h"
#include "game/vehicles/ChaseCar.h"
#include "game/vehicles/MainCar.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/shape/PrimitiveMesh.h"

namespace e2e {
namespace {

using engine::Vec3;

// A box as seen from above, in the local frame of a car's root: x across, z along.
struct Footprint {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool holds(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

Footprint footprint(engine::SceneObject& root, engine::SceneObject& part, Vec3 centre, Vec3 size) {
  const Vec3 c = root.transform().inverseTransformPoint(part.transform().transformPoint(centre));
  const Vec3 half = glm::abs(size * part.transform().worldScale() / root.transform().worldScale()) * 0.5f;
  return {{c.x - half.x, c.z - half.z}, {c.x + half.x, c.z + half.z}};
}

struct Shapes {
  std::vector<Footprint> drawn;     // every primitive of the car (its parts carry no rotation)
  std::vector<Footprint> triggers;  // every trigger box of the car
};

Shapes shapesOf(engine::SceneObject& root) {
  Shapes out;
  auto walk = [&](auto&& self, engine::SceneObject& o) -> void {
    for (const auto& c : o.components()) {
      if (auto* mesh = dynamic_cast<engine::PrimitiveMesh*>(c.get()))
        out.drawn.push_back(footprint(root, o, mesh->center, mesh->size));
      if (auto* box = dynamic_cast<engine::BoxCollider*>(c.get()); box && box->isTrigger && box->isActiveAndEnabled())
        out.triggers.push_back(footprint(root, o, box->center, box->size));
    }
    for (engine::Transform* child : o.transform().children()) self(self, child->sceneObject());
  };
  walk(walk, root);
  return out;
}

constexpr float kMargin = 0.15f;  // how far a trigger may stand off or out of the drawn body

// Every corner of every box in `boxes`, pulled in by the margin, lies in one of `within`.
std::string uncovered(const std::vector<Footprint>& boxes, const std::vector<Footprint>& within) {
  std::string out;
  for (const Footprint& b : boxes)
    for (glm::vec2 corner : {glm::vec2(b.min.x + kMargin, b.min.y + kMargin), glm::vec2(b.max.x - kMargin, b.min.y + kMargin),
                             glm::vec2(b.min.x + kMargin, b.max.y - kMargin), glm::vec2(b.max.x - kMargin, b.max.y - kMargin)})
      if (std::none_of(within.begin(), within.end(), [&](const Footprint& w) { return w.holds(corner); }))
        out += " (" + std::to_string(corner.x) + ", " + std::to_string(corner.y) + ")";
  return out;
}

// Seen from above, what is drawn of a car and its trigger boxes cover each other to the margin.
void expectMatches(engine::SceneObject& root) {
  const Shapes s = shapesOf(root);
  ASSERT_FALSE(s.triggers.empty()) << root.name();
  EXPECT_EQ(uncovered(s.drawn, s.triggers), "") << root.name() << ": drawn, outside every trigger";
  EXPECT_EQ(uncovered(s.triggers, s.drawn), "") << root.name() << ": trigger, outside the drawn body";
}

float rearOf(engine::SceneObject& root) {
  float z = 0.0f;
  for (const Footprint& f : shapesOf(root).drawn) z = std::min(z, f.min.y);
  return -z;
}
float noseOf(engine::SceneObject& root) {
  float z = 0.0f;
  for (const Footprint& f : shapesOf(root).drawn) z = std::max(z, f.max.y);
  return z;
}

TEST(ShippedContacts, EveryCarsTriggersCoverItsDrawnBody) {
  ShippedPlay play(true);
  expectMatches(play.find("PlayerCar/Car/Body"));
  expectMatches(play.find("ChaseCar/Pursuer/ChaseBody"));
  // Traffic: the body the generator puts under each car root, with the box it adds (the sensor
  // ahead of it sees only traffic and is left out).
  play.clearTraffic();
  for (int i = 0; i < 12; ++i) {
    engine::SceneObject& body = *play.carAhead(40.0f + 20.0f * static_cast<float>(i), 0).targetCarObj;
    for (engine::Transform* t : body.transform().children())
      if (t->sceneObject().name() == "Sensor") t->sceneObject().setActive(false);
    expectMatches(body);
  }
}

// The player's nose is narrower than the body behind it and its trigger, which a hit needs,
// reaches further than the body's by more than the cars close in between two physics steps at
// the top closing speed (two frames at 40 units a second).
TEST(ShippedContacts, ThePlayersNoseLeadsItsBodyByMoreThanTwoFramesAtTheTopClosingSpeed) {
  ShippedPlay play(true);
  const auto front = shapesOf(play.find("PlayerCar/Car/Body/Front")).triggers;
  const auto& bodyBox = *play.find("PlayerCar/Car/Body").getComponent<engine::BoxCollider>();
  const Footprint body =
      footprint(play.find("PlayerCar/Car/Body"), play.find("PlayerCar/Car/Body"), bodyBox.center, bodyBox.size);
  ASSERT_EQ(front.size(), 1u);
  EXPECT_GT(front[0].max.y - body.max.y, 2.0f * 40.0f / 60.0f + 0.2f);
  EXPECT_LT(front[0].max.x, body.max.x);
}

struct Outcome {
  int hits = 0;
  int rams = 0;
  int both = 0;
  int none = 0;
};

// One meeting from a standing start: the player's car back at the same place, straight, at its
// floor speed or `speed`, with no contact running and time on the clock.
void startOver(ShippedPlay& play, float speed, float lateral = 0.0f) {
  Manager& m = play.manager();
  play.fingerUp();
  play.frame();
  play.clearTraffic();
  play.playerFollower().placeAtDistance(200.0f);
  m.carObjectParent->transform().setLocalPosition({lateral, 0.0f, 0.0f});
  m.carObject->transform().setLocalAngles({0.0f, 0.0f, 0.0f});
  m.currentSpeed = speed;
  m.countdownSeconds = 30.0f;
  m.damageCount = 0;
  m.crashTotalCount = 0;
  play.mainCar().collisioningTime = -1.0f;
  play.mainCar().speeddownTime = -1.0f;
}

// Runs until the meeting is decided: a contact, then half a second for a second one.
void settle(ShippedPlay& play, Outcome& out) {
  const Manager& m = play.manager();
  for (int f = 0; f < 600 && m.damageCount == 0 && m.crashTotalCount == 0; ++f) play.frame();
  play.frames(30);
  if (m.damageCount > 0 && m.crashTotalCount > 0) ++out.both;
  else if (m.damageCount > 0) ++out.hits;
  else if (m.crashTotalCount > 0) ++out.rams;
  else ++out.none;
}

std::string describe(const Outcome& o) {
  return std::to_string(o.hits) + " hits, " + std::to_string(o.rams) + " rams, " + std::to_string(o.both) + " both, " +
         std::to_string(o.none) + " without contact";
}

class NoseOn : public testing::TestWithParam<float> {};

// The player's car runs up behind a traffic car in its lane, up to a unit off its centre line:
// 100 approaches whose starting gaps spread over a tenth of a second of closing, the time in which
// frames (60 a second) and physics steps (50 a second) come back into the same phase.
TEST_P(NoseOn, MeetingsCountAsAHit) {
  const float closing = GetParam();
  ShippedPlay play(true);
  play.manager().chaseCarObject->setActive(false);
  const bool topSpeed = closing >= 40.0f;  // held at the top speed by a finger in the middle
  Outcome out;
  for (int k = 0; k < 100; ++k) {
    startOver(play, topSpeed ? 140.0f : 100.0f + closing, static_cast<float>(k % 5 - 2) * 0.5f);
    if (topSpeed) play.fingerDown(540.0f);
    play.carAhead(14.0f + closing * 0.1f * static_cast<float>(k) / 100.0f, 0);
    settle(play, out);
  }
  std::printf("nose-on at %.0f units/s closing: %s\n", closing, describe(out).c_str());
  EXPECT_GE(out.hits, 99) << describe(out);
}

// From the slowest closing to the top speed (140) against traffic at 100.
INSTANTIATE_TEST_SUITE_P(ClosingSpeeds, NoseOn, testing::Values(2.0f, 5.0f, 10.0f, 20.0f, 30.0f, 40.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           return "At" + std::to_string(static_cast<int>(info.param)) + "UnitsPerSecond";
                         });

struct Swipe {
  float fingerAcross;  // the finger's place across the screen, 0.5 = middle
  const char* name;
};

class SideSwipe : public testing::TestWithParam<Swipe> {};

// A traffic car beside the player's car, anywhere from level with its tail to level with its
// nose, five units to one side; the finger slides the car into it.
TEST_P(SideSwipe, SwipesCountAsARam) {
  ShippedPlay play(true);
  play.manager().chaseCarObject->setActive(false);
  Outcome out;
  for (int k = 0; k < 100; ++k) {
    const int side = k % 2 == 0 ? 1 : -1;
    startOver(play, 100.0f);
    play.carAhead(-4.0f + 8.0f * static_cast<float>(k / 2) / 49.0f, 5 * side);
    play.frame();  // the car places itself beside the player's
    const float across = 0.5f + static_cast<float>(side) * (GetParam().fingerAcross - 0.5f);
    play.fingerDown(1080.0f * across);
    settle(play, out);
  }
  std::printf("side swipes, finger at %s: %s\n", GetParam().name, describe(out).c_str());
  EXPECT_GE(out.rams, 99) << describe(out);
}

INSTANTIATE_TEST_SUITE_P(Fingers, SideSwipe,
                         testing::Values(Swipe{0.56f, "Gently"}, Swipe{0.62f, "Firmly"}, Swipe{0.75f, "AllTheWay"}),
                         [](const testing::TestParamInfo<Swipe>& info) { return std::string(info.param.name); });

// The chase car creeps up on a player who holds no finger: it catches when the drawn bodies
// touch, not before, and does not drive into the player's car afterwards.
TEST(ShippedContacts, TheChaseCarCatchesWhenTheBodiesTouchOnScreen) {
  ShippedPlay play(true);
  play.clearTraffic();
  play.manager().isGameStarted = true;
  engine::SceneObject& car = play.find("PlayerCar/Car");
  engine::SceneObject& pursuer = play.find("ChaseCar/Pursuer");
  const float touching = rearOf(play.find("PlayerCar/Car/Body")) + noseOf(play.find("ChaseCar/Pursuer/ChaseBody"));
  auto gap = [&] {
    return car.transform().localPosition().z - car.transform().parent()->inverseTransformPoint(pursuer.transform().position()).z;
  };
  float before = gap();
  float atCatch = 0.0f;
  int frame = 0;
  for (; frame < 60 * 60 && play.chaseCar().guardSeconds() <= 0.0f; ++frame) {
    before = gap();
    play.frame();
    play.manager().countdownSeconds = 30.0f;
  }
  ASSERT_GT(play.chaseCar().guardSeconds(), 0.0f) << "no catch in a minute";
  atCatch = before;  // the poses the catching physics step saw
  float closest = gap();
  for (int f = 0; f < 60; ++f) {
    play.frame();
    closest = std::min(closest, gap());
  }
  std::printf("chase car: bodies touch at a gap of %.2f, caught at %.2f, closest after %.2f\n", touching, atCatch, closest);
  EXPECT_LE(atCatch, touching + kMargin);
  EXPECT_GE(closest, touching - kMargin);
}

}  // namespace
}  // namespace e2e
