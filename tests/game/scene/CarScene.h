#pragma once
#include <string>
#include <vector>

#include "game/scene/GameScene.h"

class CarBody;
class MainCar;
class ObjectText;
class Manager;
class OtherCar3;
class OtherCarGenerator;
class ChaseCar;
namespace engine {
class Collider;
class PathFollower;
}  // namespace engine

namespace gametest {

// The play scene with its real cars: the player's car with its body and front triggers (layer
// 19) under a follower at 100 along the road, a camera, the chase car 40 behind, and the traffic
// generator with two active car body templates (a third is inactive), the traffic car template
// with its sensor, the label and the effect templates. Templates already in `options` are kept.
SceneOptions withCars(SceneOptions options = {});

class CarScene : public GameScene {
 public:
  explicit CarScene(SceneOptions options = {});

  Manager& manager() const;
  MainCar& mainCar() const;
  ChaseCar& chaseCar() const;
  OtherCarGenerator& generator() const;
  engine::PathFollower& playerFollower() const;
  engine::Collider& bodyTrigger() const;
  engine::Collider& frontTrigger() const;

  // Reloads the play scene and runs its first frame: every attempt after the first is normal play.
  void reload();
  // Every traffic car root under the generator's centre point, in creation order.
  std::vector<OtherCar3*> trafficCars() const;
  // Removes every traffic car at once, so a test can place its own.
  void clearTraffic();

  // Stops the player's follower where it is, so tests place traffic relative to it.
  void holdPlayer();
  void holdChase();
  // A traffic car `dz` ahead of the player's root along the road at lateral offset `x`, placed
  // and held still (its follower stops following once it has placed itself).
  OtherCar3& carAt(float dz, float x, int level = 1);
  // One frame of exactly one physics step.
  void step();
  void steps(int count);
  // A bare collider on `layer`, away from everything, for calling the relays directly.
  engine::Collider& probe(int layer);

  CarBody& bodyRelay() const;
  CarBody& frontRelay() const;
  // The traffic car's body trigger, for reporting a contact with it directly.
  engine::Collider& bodyOf(OtherCar3& car) const;
  // Live floating labels and damage bursts above the player's car body.
  std::vector<ObjectText*> labels() const;
  std::vector<engine::SceneObject*> bursts() const;
  // The roll of the player's car body, -180..180.
  float roll() const;
};

// The play scene after its first frame (the tutorial) or, if asked, after the reload into normal
// play; the traffic is cleared and the player and the chase car held still, so tests place their
// own cars.
struct Road : CarScene {
  explicit Road(bool normal = false, SceneOptions options = {});
};

}  // namespace gametest
