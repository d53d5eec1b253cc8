#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/input/TouchSource.h"
#include "platform/input/TouchTracker.h"
#include "platform/math/Vector.h"

namespace engine {
class World;
}

class Manager;

namespace app {

// A player for headless runs that knows the game: it holds one finger on the screen for the
// whole attempt and steers by the finger's horizontal position towards the nearest traffic car
// ahead. Most cars it grazes with the side of its body (a ram, "+1sec"); some it meets nose-on
// (a hit, "-3sec"), which slows the car enough for the chase car to catch it ("-5sec"). It tires:
// fresh, it only misses now and then; after a while it meets one car in ten nose-on, then more
// and more. So a normal attempt lasts long enough to reach traffic of higher tiers (level
// advances), sees rams, hits and catches, and still runs out of time. While an attempt has ended
// it lifts the finger; once the game-over panel shows it waits a second of real time and taps the
// retry button.
//
// It reads the world as the previous frame left it, and decides only from the scene, so the same
// seed gives the same drive.
class Autopilot final : public engine::TouchSource {
 public:
  // Lateral gap between the car's centre line and a traffic car's that it aims at for a ram:
  // inside the reach of the body trigger, outside that of the narrower front trigger.
  static constexpr float kRamOffset = 3.6f;
  // How far ahead along the road it looks for a car to aim at.
  static constexpr float kLookAhead = 150.0f;
  // For the first kFreshSeconds of an attempt it aims at no car nose-on; then at cars numbered
  // by a multiple of hitEvery(), from every tenth down to every second, one fewer every
  // kTiringSeconds.
  static constexpr double kFreshSeconds = 20.0;
  static constexpr int kHitEveryFresh = 10;
  static constexpr int kHitEveryTired = 2;
  static constexpr double kTiringSeconds = 4.0;
  static constexpr double kRetryPause = 1.0;

  explicit Autopilot(engine::World& world) : world_(world) {}

  void sample(double time, engine::TouchList& out) override;

 private:
  // The finger's screen x that steers the car to `lateral` (the steering maps the middle half of
  // the screen onto the lateral range).
  static float fingerXFor(float lateral, float moveMaxX, float screenWidth);
  // Lateral offset to steer to this frame.
  float steeringTarget(const Manager& m);
  void drive(const Manager& m, engine::Vec2 screen);
  void tapRetry(const Manager& m, double time, engine::Vec2 screen);
  void lift();
  int hitEvery() const;  // 0: none

  engine::World& world_;
  engine::TouchTracker fingers_;
  double panelSince_ = -1.0;  // real time the game-over panel was first seen, -1 while hidden
  bool tapped_ = false;
  engine::Ref<Manager> attempt_;  // the play controller of the attempt under way
  double attemptStart_ = 0.0;
  double now_ = 0.0;
  int damageSeen_ = 0;    // the play controller's hit count when last looked at
  int aimedNoseOn_ = -1;  // number of the car aimed at nose-on, -1 for none
  int hitCar_ = -1;       // the car that took the latest hit
};

}  // namespace app
