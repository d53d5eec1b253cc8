/*
 * Checks the camera's conversions between screen and world, and how long Camera::main() keeps
 * naming a camera. Each test builds its own world, and the conversion tests set the screen size
 * first because pixel coordinates only have meaning against it.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/World.h"

namespace {

TEST(Camera, CentreOfScreenLooksAlongForward) {
  engine::World world;
  world.setScreenSize({1080, 1920});
  auto& o = world.createObject("Camera");
  o.transform().setPosition({1, 2, 3});
  o.transform().setWorldAngles({0, 90, 0});  // facing +x
  auto& cam = o.addComponent<engine::Camera>();
  // Half of 1080 by 1920, so the ray must equal the camera's forward direction.
  const engine::Ray r = cam.screenPointToRay({540, 960, 0});
  EXPECT_NEAR(r.direction.x, 1.0f, 1e-5f);
  EXPECT_NEAR(r.direction.y, 0.0f, 1e-5f);
  EXPECT_NEAR(r.direction.z, 0.0f, 1e-5f);
  EXPECT_EQ(engine::Camera::main(), &cam);
}

TEST(Camera, WorldAndScreenPointsRoundTrip) {
  engine::World world;
  world.setScreenSize({800, 600});
  auto& o = world.createObject("Camera");
  o.transform().setWorldAngles({20, -35, 0});
  auto& cam = o.addComponent<engine::Camera>();
  // Two opposite corners, an arbitrary point and the centre, each at another depth; z must survive
  // the trip as well as the pixel.
  const struct { float x, y, z; } cases[] = {{0, 0, 5}, {800, 600, 10}, {123, 456, 42}, {400, 300, 1}};
  for (const auto& c : cases) {
    const engine::Vec3 world3 = cam.screenToWorldPoint({c.x, c.y, c.z});
    const engine::Vec3 back = cam.worldToScreenPoint(world3);
    EXPECT_NEAR(back.x, c.x, 1e-2f);
    EXPECT_NEAR(back.y, c.y, 1e-2f);
    EXPECT_NEAR(back.z, c.z, 1e-3f);
  }
}

TEST(Camera, MainIsGoneWhenDeactivated) {
  engine::World world;
  auto& o = world.createObject("Camera");
  o.addComponent<engine::Camera>();
  o.setActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST(Camera, MainIsGoneWithItsWorld) {
  {
    engine::World world;
    world.createObject("Camera").addComponent<engine::Camera>();
    // Without this the null check after the block would also pass if main() had never been set.
    ASSERT_NE(engine::Camera::main(), nullptr);
  }
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
