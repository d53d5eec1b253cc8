/*
 * Runs the shipped content in the test process, with a scripted finger as its input. The
 * constructor loads the start scene and steps one frame before the accessors are used; they read
 * Manager::instance on each call instead of keeping a reference across the scene reload that ends
 * the tutorial.
 */
#include "e2e/ShippedPlay.h"

#include <memory>

#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/traffic/OtherCar3.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/vehicles/ChaseCar.h"
#include "game/vehicles/MainCar.h"
#include "platform/input/InputSystem.h"
#include "platform/path/PathFollower.h"

namespace e2e {

// Members are built in declaration order, so the services are scoped first; the comma expression
// then resets the process state before the content loads.
ShippedPlay::ShippedPlay(bool normal, engine::Vec2 screen)
    : scoped_(recorder_, engine::Platform::Android),
      scene((gametest::resetProcessState(), engine::ContentLibrary::load(BR_SOURCE_DIR "/content"))) {
  scene.world.setScreenSize(screen);
  auto feed = std::make_unique<gametest::TouchFeed>();
  // Taken before the move below, which hands ownership to the input system.
  touches = feed.get();
  scene.world.system<engine::InputSystem>().setSource(std::move(feed));
  scene.load(scene.content->project().startScene);
  frame();
  if (normal) endTheTutorial();
}

void ShippedPlay::endTheTutorial() {
  // Its countdown runs out, and one real second later the scene reloads as the next level.
  manager().isGameStarted = true;
  manager().countdownSeconds = 0.01f;
  // At most 180 frames, 3 seconds of game time, which leaves room for the one-second wait.
  for (int f = 0; f < 180 && manager().isTutorialMode; ++f) frame();
}

ShippedPlay::~ShippedPlay() { gametest::resetProcessState(); }

Manager& ShippedPlay::manager() const { return *Manager::instance; }
MainCar& ShippedPlay::mainCar() const { return *manager().mainCar; }
ChaseCar& ShippedPlay::chaseCar() const { return scene.get<ChaseCar>("ChaseCar/Pursuer"); }
OtherCarGenerator& ShippedPlay::generator() const { return *manager().otherCarGenerator; }
engine::PathFollower& ShippedPlay::playerFollower() const { return *manager().mainCarFollower; }

void ShippedPlay::clearTraffic() {
  const auto& cars = generator().generateCenterPoint->transform().children();
  // Walks a copy, because destroying a car changes the list of children.
  for (engine::Transform* t : std::vector<engine::Transform*>(cars.begin(), cars.end()))
    scene.world.destroyImmediate(t->sceneObject());
}

OtherCar3& ShippedPlay::carAhead(float dz, int x) {
  return *generator().generateOtherCar2(1, playerFollower().distance() + dz, 100.0f, x).first;
}

void ShippedPlay::fingerDown(float x, float y) { touches->tracker.down(0, {x, y}); }
void ShippedPlay::fingerUp() { touches->tracker.up(0); }

}  // namespace e2e
