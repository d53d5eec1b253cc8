#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vehicles/CarLayers.h"
#include "game/vehicles/CarSensor.h"
#include "platform/core/World.h"
#include "platform/fx/DebugDraw.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace {

using Log = std::vector<std::string>;

// A car at the origin facing +z with a sensor volume ahead of it: x -5..5, y 0..4, z 0..15.
class Sensor : public ::testing::Test {
 protected:
  Sensor() {
    auto& car = world.createObject("Car");
    car.addComponent<engine::RigidBody>();
    auto& s = world.createObject("Sensor", &car.transform());
    s.setLayer(5);
    auto& volume = s.addComponent<engine::BoxCollider>();
    volume.center = {0.0f, 2.0f, 7.5f};
    volume.size = {10.0f, 4.0f, 15.0f};
    volume.isTrigger = true;
    sensor = &s.addComponent<CarSensor>();
    sensor->OnCarCollisionEnter.add([this] { log.push_back("enter"); });
    sensor->OnCarCollisionExit.add([this] { log.push_back("exit"); });
  }
  engine::SceneObject& traffic(const std::string& name, engine::Vec3 at) {
    auto& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().size = engine::Vec3(2.0f);
    return o;
  }
  // One frame of one physics step.
  Log frame() {
    log.clear();
    world.frame(world.time().fixedDeltaTime);
    return log;
  }

  engine::World world;
  CarSensor* sensor = nullptr;
  Log log;
};

TEST_F(Sensor, MovesItsObjectToTheSensorLayerWhenCreated) { EXPECT_EQ(sensor->sceneObject().layer(), CarLayers::carSensor); }

TEST_F(Sensor, KeepsTheLatchWhileTheColliderStaysOnTheForwardRay) {
  engine::SceneObject& a = traffic("A", {0.0f, 1.0f, 6.0f});
  EXPECT_EQ(frame(), Log{"enter"});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(), Log{});
  EXPECT_TRUE(sensor->isCollision);
  EXPECT_EQ(sensor->lastCollisionCollider.get(), a.getComponent<engine::Collider>());
  // The diagnostic ray: from one up and two ahead of the car, eight long, magenta, no depth test.
  auto lines = engine::debugDraw().lines();
  ASSERT_FALSE(lines.empty());
  const engine::DebugLine& ray = lines.back();
  EXPECT_NEAR(glm::length(ray.from - engine::Vec3(0.0f, 1.0f, 2.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(ray.to - engine::Vec3(0.0f, 1.0f, 10.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(ray.color, (engine::Color{1.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(ray.depthTest);
  EXPECT_FLOAT_EQ(ray.duration, 0.01f);
}

TEST_F(Sensor, IgnoresASecondColliderAndAnyExitFreesTheLatch) {
  engine::SceneObject& a = traffic("A", {0.0f, 1.0f, 6.0f});
  EXPECT_EQ(frame(), Log{"enter"});
  engine::SceneObject& b = traffic("B", {0.0f, 1.0f, 9.0f});
  EXPECT_EQ(frame(), Log{});
  EXPECT_EQ(sensor->lastCollisionCollider.get(), a.getComponent<engine::Collider>());
  b.transform().setPosition({0.0f, 1.0f, 40.0f});  // B leaves, A is still inside
  // B's end frees the latch although A is still inside; A's next continue takes it again.
  EXPECT_EQ(frame(), Log{"exit"});
  EXPECT_FALSE(sensor->lastCollisionCollider);
  EXPECT_EQ(frame(), Log{"enter"});
  EXPECT_EQ(sensor->lastCollisionCollider.get(), a.getComponent<engine::Collider>());
}

TEST_F(Sensor, AlternatesWhileTheColliderIsInsideButOffTheRay) {
  struct Case {
    const char* where;
    engine::Vec3 at;
  };
  const Case cases[] = {{"beside the ray", {4.0f, 1.0f, 6.0f}}, {"beyond eight units", {0.0f, 1.0f, 13.5f}}};
  for (const Case& c : cases) {
    engine::SceneObject& o = traffic("A", c.at);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(), (Log{"enter", "exit"})) << c.where;
    EXPECT_FALSE(sensor->isCollision);
    world.destroy(o);
    frame();
  }
}

TEST_F(Sensor, ADestroyedLatchedColliderGivesExactlyOneExit) {
  engine::SceneObject& a = traffic("A", {0.0f, 1.0f, 6.0f});
  EXPECT_EQ(frame(), Log{"enter"});
  world.destroy(a);  // gone at the end of this frame, without a contact end
  EXPECT_EQ(frame(), Log{});
  EXPECT_TRUE(sensor->isCollision);
  EXPECT_FALSE(sensor->lastCollisionCollider);  // reads empty until the next check
  EXPECT_EQ(frame(), Log{"exit"});
  EXPECT_FALSE(sensor->isCollision);
  EXPECT_EQ(frame(), Log{});
}

}  // namespace
