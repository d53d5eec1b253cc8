/*
 * Steps a small world and reads back the transform of a label hung on a car. LabelWorld builds
 * camera, car and label; the tests then tilt or turn the car, switch the effect off or stop time,
 * and check the label's rise apart from its facing.
 */
#include <gtest/gtest.h>

#include "game/TestScene.h"
#include "game/traffic/ObjectText.h"
#include "platform/core/Camera.h"
#include "platform/math/Rotation.h"

namespace {

using gametest::kFrame;

struct LabelWorld {
  LabelWorld() {
    auto& cam = world.createObject("Camera");
    cam.transform().setPosition({0.0f, 20.0f, -30.0f});
    cam.transform().setWorldAngles({25.0f, 10.0f, 0.0f});
    camera = &cam.addComponent<engine::Camera>();
    car = &world.createObject("Car");
    auto& o = world.createObject("Label", &car->transform());
    o.transform().setLocalPosition({0.0f, 1.0f, -1.0f});
    label = &o.addComponent<ObjectText>();
    label->targetCamera = camera;
  }
  // Comparing up as well as forward also catches a label that rolls about its line of sight.
  void expectFacesTheCamera() const {
    const engine::Transform& t = label->transform();
    EXPECT_NEAR(glm::length(t.forward() - camera->transform().forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(t.up() - camera->transform().up()), 0.0f, 1e-4f);
  }
  engine::World world;
  engine::Camera* camera = nullptr;
  engine::SceneObject* car = nullptr;
  ObjectText* label = nullptr;
};

TEST(ObjectText, RisesFiveUnitsASecondInItsParentsFrame) {
  LabelWorld w;
  w.car->transform().setLocalAngles({0.0f, 0.0f, 40.0f});  // a tilted parent
  for (int i = 0; i < 60; ++i) w.world.frame(kFrame);
  const engine::Vec3 p = w.label->transform().localPosition();
  // From local y 1, sixty frames add 5. The parent's 40 degree tilt matters: a rise along the
  // world's up would shift x too.
  EXPECT_NEAR(p.y, 6.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.z, -1.0f);
}

TEST(ObjectText, KeepsFacingTheCameraUnderASpinningParent) {
  LabelWorld w;
  for (int i = 0; i < 90; ++i) {
    // Six degrees a frame for 90 frames is one and a half turns, so a facing set only once would
    // fail.
    w.car->transform().setLocalRotation(engine::angleAxis(6.0f, engine::kUp) * w.car->transform().localRotation());
    w.world.frame(kFrame);
    w.expectFacesTheCamera();
  }
}

TEST(ObjectText, WithoutTheEffectStaysWhereItsOwnerPutIt) {
  LabelWorld w;
  w.label->isEnableEffect = false;
  for (int i = 0; i < 30; ++i) w.world.frame(kFrame);
  EXPECT_EQ(w.label->transform().localPosition(), engine::Vec3(0.0f, 1.0f, -1.0f));
  w.expectFacesTheCamera();
}

TEST(ObjectText, StopsRisingButKeepsFacingWhileTheGameIsFrozen) {
  LabelWorld w;
  w.world.frame(kFrame);
  const float y = w.label->transform().localPosition().y;
  w.world.time().timeScale = 0.0f;
  // Turned after time stops, so the label has to make up for it in frames that add no time.
  w.car->transform().setLocalAngles({0.0f, 70.0f, 0.0f});
  for (int i = 0; i < 30; ++i) w.world.frame(kFrame);
  EXPECT_FLOAT_EQ(w.label->transform().localPosition().y, y);
  w.expectFacesTheCamera();
}

}  // namespace
