/*
 * Runs three small components frame by frame and reads the scene back: a roll that swings between
 * two limits, a camera that turns towards its target, and two groups of lights that take turns.
 * The swing and camera tests build an engine::World by hand, while the light tests load a JSON
 * scene through TestScene. Time moves on only through the frame calls, so the expected values
 * follow from the number and length of the frames.
 */
#include <gtest/gtest.h>

#include "game/TestScene.h"
#include "game/vehicles/CameraController.h"
#include "game/vehicles/LightFlasher.h"
#include "game/vehicles/Yawing.h"
#include "platform/fx/Light.h"
#include "platform/math/Rotation.h"

namespace {

using gametest::kFrame;
using gametest::signedAngle;
using gametest::TestScene;

// Local angles read back as 350 for -10, so the roll goes through signedAngle before it is
// compared with negative expectations.
float roll(const engine::SceneObject& o) { return signedAngle(o.transform().localAngles().z); }

struct YawCase {
  float startZ;
  float maxAngle;
  float speed;
  float dt;
  // One entry per frame of length dt; the list's length also sets how many frames the case runs.
  std::vector<float> rollsAfterEachFrame;
};

class YawingSwing : public ::testing::TestWithParam<YawCase> {};

TEST_P(YawingSwing, FollowsTheTriangleWave) {
  const YawCase& c = GetParam();
  engine::World world;
  auto& o = world.createObject("Sign");
  // The x and y tilt is there to be lost: the checks in the loop expect both at 0 from the first
  // frame on.
  o.transform().setLocalAngles({20.0f, 30.0f, c.startZ});
  auto& yaw = o.addComponent<Yawing>();
  yaw.maxAngle = c.maxAngle;
  yaw.speed = c.speed;
  for (float expected : c.rollsAfterEachFrame) {
    world.frame(c.dt);
    EXPECT_NEAR(roll(o), expected, 1e-3f) << "frame " << world.time().frameCount;
    // Only the z angle is ever written: the starting tilt about x and y is gone.
    const engine::Vec3 e = o.transform().localAngles();
    EXPECT_NEAR(signedAngle(e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(signedAngle(e.y), 0.0f, 1e-3f);
  }
}

// The step per frame is speed x maxAngle x dt. In the last case that is 1 x 20 x 0.25 = 5 degrees,
// so 4 goes to 9, 14 and 19, then 24 is clamped to 20 and the next frame turns back to 15.
INSTANTIATE_TEST_SUITE_P(Cases, YawingSwing,
                         ::testing::Values(
                             // 30 deg/s in quarter seconds: landing exactly on the limit keeps the direction; the next
                             // step passes it, is clamped and turns back.
                             YawCase{0.0f, 30.0f, 1.0f, 0.25f, {7.5f, 15.0f, 22.5f, 30.0f, 30.0f, 22.5f, 15.0f}},
                             // Twice the speed: a sweep from limit to limit takes 1 s.
                             YawCase{0.0f, 10.0f, 2.0f, 0.25f, {5.0f, 10.0f, 10.0f, 5.0f, 0.0f, -5.0f, -10.0f, -10.0f, -5.0f}},
                             // -10 reads back as 350, far beyond the limit: clamped to +5 at once and swinging down.
                             YawCase{-10.0f, 5.0f, 1.0f, 0.25f, {5.0f, 3.75f, 2.5f}},
                             // Starting inside the band keeps the start angle.
                             YawCase{4.0f, 20.0f, 1.0f, 0.25f, {9.0f, 14.0f, 19.0f, 20.0f, 15.0f}}));

TEST(Yawing, RocksAtSpeedTimesMaxAngleDegreesPerSecond) {
  engine::World world;
  auto& o = world.createObject("Sign");
  auto& yaw = o.addComponent<Yawing>();
  yaw.maxAngle = 12.0f;
  float lowest = 0.0f, highest = 0.0f;
  for (int i = 0; i < 60; ++i) world.frame(kFrame);
  // The tolerance is just over one frame's travel, 12 / 60 = 0.2 degrees, so being a single frame
  // early or late still passes.
  EXPECT_NEAR(roll(o), 12.0f, 0.21f);  // one second up to the limit
  // Ten more seconds hold several full swings, as limit to limit is 24 degrees or about 2 s. The
  // clamp puts the roll exactly on each limit, which is why the extremes get the tight tolerance.
  for (int i = 0; i < 600; ++i) {
    world.frame(kFrame);
    lowest = std::min(lowest, roll(o));
    highest = std::max(highest, roll(o));
  }
  EXPECT_NEAR(lowest, -12.0f, 1e-3f);
  EXPECT_NEAR(highest, 12.0f, 1e-3f);
}

TEST(CameraController, TurnsTheCameraTowardsItsTargetInTheLateStep) {
  engine::World world;
  auto& cam = world.createObject("Camera");
  cam.transform().setPosition({0.0f, 5.0f, 0.0f});
  auto& car = world.createObject("Car");
  // The car is at the camera's own height, so looking at it needs no pitch and the camera's up
  // axis must stay on y.
  car.transform().setPosition({10.0f, 5.0f, 0.0f});
  auto& controller = cam.addComponent<CameraController>();
  controller.target = &car;
  world.frame(kFrame);
  EXPECT_NEAR(cam.transform().forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(cam.transform().up().y, 1.0f, 1e-5f);
  EXPECT_NEAR(cam.transform().position().y, 5.0f, 1e-6f);  // never moved

  // After the car jumps, a single frame is enough to face it: the turn is immediate, not eased
  // over several frames.
  car.transform().setPosition({0.0f, 5.0f, -20.0f});
  world.frame(kFrame);
  EXPECT_NEAR(cam.transform().forward().z, -1.0f, 1e-5f);
}

TEST(CameraController, WithoutATargetLeavesTheRotationAlone) {
  engine::World world;
  auto& cam = world.createObject("Camera");
  // A tilt on all three axes makes any write to the rotation show up in the exact comparison
  // below.
  cam.transform().setLocalAngles({10.0f, 20.0f, 30.0f});
  const engine::Quat before = cam.transform().localRotation();
  cam.addComponent<CameraController>();
  world.frame(kFrame);
  world.frame(kFrame);
  EXPECT_EQ(cam.transform().localRotation(), before);
}

// The lights start at 7, a value the flasher never sets (it uses 3, 4 and 0), so a 7 read back
// means the light is still untouched. The "@a" style values point the flasher at the objects with
// those ids.
const char* kLightScene = R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "Light", "intensity": 7}]},
  {"id": "b", "name": "B", "components": [{"type": "Light", "intensity": 7}]},
  {"id": "c", "name": "C", "components": [{"type": "Light", "intensity": 7}]},
  {"id": "d", "name": "D", "components": [{"type": "Light", "intensity": 7}]},
  {"name": "Beacon", "components": [{"type": "LightFlasher", "t1": 0.5, "t2": 0.25,
    "l1a": "@a", "l1b": "@b", "l1c": "@c", "l2": "@d", "strength1": 3, "strength2": 4}]}
]})";

struct Intensities {
  float first;
  float second;
};

// The three lights of the first group must agree, so after comparing them one value stands for the
// group.
Intensities lights(const TestScene& s) {
  const float a = s.get<engine::Light>("A").intensity;
  EXPECT_EQ(s.get<engine::Light>("B").intensity, a);
  EXPECT_EQ(s.get<engine::Light>("C").intensity, a);
  return {a, s.get<engine::Light>("D").intensity};
}

TEST(LightFlasher, AlternatesTheTwoGroupsOnScaledTime) {
  TestScene s({{"Road", kLightScene}}, {});
  s.load("Road");
  struct Step {
    double until;
    float first, second;
  };
  // Scene values until the first wait ends, then t1 dark / t2 lit for the first group.
  const Step steps[] = {{0.49, 7, 7}, {0.74, 3, 0}, {1.24, 0, 4}, {1.49, 3, 0}, {1.99, 0, 4}};
  for (const Step& st : steps) {
    while (s.world.time().time < st.until) s.world.frame(kFrame);
    const Intensities now = lights(s);
    EXPECT_EQ(now.first, st.first) << "at " << st.until;
    EXPECT_EQ(now.second, st.second) << "at " << st.until;
  }
  s.world.time().timeScale = 0.0f;
  s.frames(120);
  EXPECT_EQ(lights(s).second, 4.0f);  // paused while the game is frozen
}

TEST(LightFlasher, RemovesItselfInAGarageBeforeAnyLightChanges) {
  // The scene's name decides, and "Garage" may stand anywhere in it, as in "BlueGarage01".
  for (const char* name : {"Garage", "BlueGarage01"}) {
    TestScene s({{name, kLightScene}}, {});
    s.load(name);
    s.frames(1);
    EXPECT_EQ(s.tryFind("Beacon"), nullptr) << name;
    // Running on after the removal checks that no pending change still reaches the lights.
    s.frames(120);
    EXPECT_EQ(lights(s).first, 7.0f) << name;
    EXPECT_EQ(lights(s).second, 7.0f) << name;
  }
  TestScene lower({{"garage", kLightScene}}, {});  // the test is case-sensitive
  lower.load("garage");
  lower.frames(1);
  EXPECT_NE(lower.tryFind("Beacon"), nullptr);
}

}  // namespace
