#pragma once
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {

struct BurstSettings {
  int count = 24;
  float lifetime = 1.0f;  // seconds of scaled time
  float speed = 4.0f;     // units per second
  Color color{};
  float size = 0.25f;
  float gravity = 0.0f;  // units per second squared, pulling down
};

// One particle as the renderer draws it, in the effect's local space.
struct Particle {
  Vec3 position{0.0f};
  Color color{};
  float size = 0.0f;
};

// Direction of particle `index` of `count`: an even spread over the sphere (a Fibonacci
// lattice), so a burst looks the same every run without touching the game's random stream.
Vec3 burstDirection(int index, int count);

// A burst: every particle leaves the origin together and lives `lifetime` seconds, fading out.
// Positions follow from the age alone, so the frame rate does not change the path.
class ParticleBurst {
 public:
  // Starts again from the origin. Sizes the particle storage; advancing allocates nothing.
  void play(const BurstSettings& settings);
  void stop();
  void advance(float dt);

  bool playing() const { return playing_; }
  float age() const { return age_; }
  // The live particles; empty when stopped or over. Placed for the current age when read: only
  // the renderer looks, so a frame nobody draws skips the work.
  std::span<const Particle> particles() const;

 private:
  void place() const;

  BurstSettings settings_;
  std::vector<Vec3> velocities_;
  mutable std::vector<Particle> particles_;
  mutable bool placed_ = false;  // particles_ are those of age_
  float age_ = 0.0f;
  bool playing_ = false;
};

}  // namespace engine
