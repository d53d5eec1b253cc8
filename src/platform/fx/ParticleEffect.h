#pragma once
#include <span>

#include "platform/core/Component.h"
#include "platform/fx/ParticleBurst.h"

namespace engine {

// A burst of particles that plays when its object becomes active (an effect template is cloned
// onto a car and destroyed a few seconds later). Particles live in the object's local space, so
// the burst follows and scales with its object; the renderer reads particles().
class ParticleEffect : public Component {
  ENGINE_COMPONENT(ParticleEffect, 0)

 public:
  // A burst is drawn particle by particle; more than this is refused at load.
  static constexpr int kMaxCount = 10000;

  // Scene data.
  int count = 24;  // 0 to kMaxCount
  float lifetime = 1.0f;
  float speed = 4.0f;
  Color color{};
  float size = 0.25f;
  float gravity = 0.0f;
  bool playOnActivate = true;

  void play();
  void stop() { burst_.stop(); }
  bool isPlaying() const { return burst_.playing(); }
  std::span<const Particle> particles() const { return burst_.particles(); }

  void onActivate() override;
  void onFrame() override;
  void onDeactivate() override { stop(); }

 private:
  ParticleBurst burst_;
};

}  // namespace engine
