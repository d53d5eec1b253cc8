#pragma once
#include <string_view>

#include "game/scene/TouchFeed.h"
#include "platform/content/ContentWorld.h"
#include "platform/math/Vector.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/Services.h"

class Manager;
class MainCar;
class ChaseCar;
class OtherCar3;
class OtherCarGenerator;
namespace engine {
class PathFollower;
}

namespace e2e {

// The game's own content, played in this process at the game's frame step on a screen of the given
// size: the tutorial after the first frame or, if asked, the first normal level, which the
// tutorial's end reloads into. Every value the game keeps for the life of the process is reset
// first, as at a launch.
class ShippedPlay {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit ShippedPlay(bool normal, engine::Vec2 screen = {1080.0f, 1920.0f});
  ~ShippedPlay();

  void frame() { scene.world.frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs the tutorial's countdown out: the game moves on to the first normal level.
  void endTheTutorial();

  Manager& manager() const;
  MainCar& mainCar() const;
  ChaseCar& chaseCar() const;
  OtherCarGenerator& generator() const;
  engine::PathFollower& playerFollower() const;
  engine::SceneObject& find(std::string_view path) const { return scene.find(path); }

  // Removes every traffic car at once.
  void clearTraffic();
  // A traffic car of the shipped templates whose centre is `dz` ahead of the player's car along
  // the road, at lateral offset `x`, driving at the traffic's speed from the next frame.
  OtherCar3& carAhead(float dz, int x);

  // The finger: down at a screen point (pixels, origin bottom left), then up.
  void fingerDown(float x, float y = 600.0f);
  void fingerUp();

 private:
  engine::ServiceRecorder recorder_;
  engine::ScopedServices scoped_;

 public:
  engine::test::ContentWorld scene;
  gametest::TouchFeed* touches = nullptr;
};

}  // namespace e2e
