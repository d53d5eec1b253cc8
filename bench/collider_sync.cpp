// One physics step over trigger boxes that stand still or all move: a collider whose world
// matrix and box are unchanged is passed over, and a moved one's box is only made when the broad
// phase pairs it with a collider it may touch (the figure with every car moving was the cost of
// making every box each step before that).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;

void BM_ColliderStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  World world;
  std::vector<Transform*> cars;
  for (int i = 0; i < count; ++i) {
    SceneObject& car = world.createObject("Car");
    car.transform().setLocalPosition({static_cast<float>(i % 4) * 5.0f, 0.0f, static_cast<float>(i) * 12.0f});
    car.transform().setLocalAngles({0.0f, static_cast<float>(i) * 7.0f, 0.0f});
    car.addComponent<RigidBody>();
    SceneObject& body = world.createObject("Body", &car.transform());
    body.addComponent<BoxCollider>().isTrigger = true;
    cars.push_back(&car.transform());
  }
  PhysicsSystem& physics = world.system<PhysicsSystem>();
  world.frame(kStep);
  // Both kinds set every car's position before each step, as a path follower does; standing
  // cars are set where they already are.
  const Vec3 move(0.0f, 0.0f, moving ? 0.5f : 0.0f);
  for (auto _ : state) {
    for (Transform* t : cars) t->setLocalPosition(t->localPosition() + move);
    physics.fixedStep(world, kStep);
  }
}
BENCHMARK(BM_ColliderStep)->ArgsProduct({{64}, {0, 1}})->ArgNames({"colliders", "moving"});

}  // namespace
