/*
 * Computes a burst in closed form: play() fixes one velocity per particle, advance() only moves
 * the age forward, and place() derives positions and fade from the two. placed_ ties them
 * together: play() and advance() clear it, so several reads of particles() at one age compute the
 * positions once.
 */
#include "platform/fx/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Trig.h"

namespace engine {

namespace {
constexpr float kGoldenAngle = 2.39996323f;  // pi * (3 - sqrt(5))

// A spread of speeds between 60 % and 100 %, so the burst is a cloud rather than a shell.
float speedFactor(int index) {
  // Fractions of golden ratio multiples give neighbouring indices unlike speeds: index 1 yields
  // 0.6 + 0.4 * 0.618 = 0.847, index 2 yields 0.6 + 0.4 * 0.236 = 0.694.
  const float f = std::fmod(static_cast<float>(index) * 0.618034f, 1.0f);
  return 0.6f + 0.4f * f;
}
}  // namespace

Vec3 burstDirection(int index, int count) {
  if (count <= 0) return kUp;
  // The half step centres each particle in its own slice of height, off the poles: with a count of
  // 2, y is 0.5, then -0.5.
  const float y = 1.0f - 2.0f * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const float phi = kGoldenAngle * static_cast<float>(index);
  return {r * cosine(phi), y, r * sine(phi)};
}

void ParticleBurst::play(const BurstSettings& settings) {
  settings_ = settings;
  const int count = std::max(0, settings.count);
  velocities_.resize(static_cast<std::size_t>(count));
  particles_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    velocities_[static_cast<std::size_t>(i)] = burstDirection(i, count) * (settings.speed * speedFactor(i));
  age_ = 0.0f;
  playing_ = settings.lifetime > 0.0f && count > 0;
  placed_ = false;
}

void ParticleBurst::stop() { playing_ = false; }

void ParticleBurst::advance(float dt) {
  if (!playing_) return;
  age_ += dt;
  if (age_ >= settings_.lifetime) {
    playing_ = false;
    return;
  }
  placed_ = false;
}

void ParticleBurst::place() const {
  const float t = age_;
  const float fade = settings_.lifetime > 0.0f ? 1.0f - std::clamp(t / settings_.lifetime, 0.0f, 1.0f) : 0.0f;
  const Vec3 fall{0.0f, -0.5f * settings_.gravity * t * t, 0.0f};
  Color color = settings_.color;
  color.a *= fade;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    particles_[i].position = velocities_[i] * t + fall;
    particles_[i].color = color;
    particles_[i].size = settings_.size;
  }
  placed_ = true;
}

std::span<const Particle> ParticleBurst::particles() const {
  if (!playing_) return {};
  if (!placed_) place();
  return particles_;
}

}  // namespace engine
