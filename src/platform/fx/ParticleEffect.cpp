/*
 * Copies the component's scene fields into a burst and advances it each frame. Because play takes
 * a copy, a field changed while a burst runs shows only from the next play.
 */
#include "platform/fx/ParticleEffect.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/fx/FieldLimits.h"

namespace engine {

void ParticleEffect::play() {
  burst_.play({.count = count, .lifetime = lifetime, .speed = speed, .color = color, .size = size, .gravity = gravity});
}

void ParticleEffect::onActivate() {
  if (playOnActivate) play();
}

// deltaTime is scaled time, so the burst holds still while timeScale is 0.
void ParticleEffect::onFrame() { burst_.advance(world().time().deltaTime); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleEffect, [](engine::Fields<engine::ParticleEffect>& f) {
  using engine::ParticleEffect;
  // Bounded above too, since play sizes its storage from the count.
  f.field("count", &ParticleEffect::count, engine::Within<int>{0, ParticleEffect::kMaxCount});
  engine::atLeast(f.field("lifetime", &ParticleEffect::lifetime), &ParticleEffect::lifetime, 0.0f);
  f.field("speed", &ParticleEffect::speed);
  f.field("color", &ParticleEffect::color);
  engine::atLeast(f.field("size", &ParticleEffect::size), &ParticleEffect::size, 0.0f);
  f.field("gravity", &ParticleEffect::gravity);
  f.field("playOnActivate", &ParticleEffect::playOnActivate);
  f.method("play", &ParticleEffect::play);
  f.method("stop", &ParticleEffect::stop);
})
