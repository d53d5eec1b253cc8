#include "game/vehicles/LightFlasher.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"

void LightFlasher::onStart() { startSequence(flash()); }

engine::Sequence LightFlasher::flash() {
  // The object goes at the end of this frame, which also ends this sequence before its first
  // wait is over, so no light is touched in the garage.
  if (world().activeSceneName().find("Garage") != std::string::npos) world().destroy(sceneObject());
  while (true) {
    co_await engine::seconds(t1);
    light(strength1, 0.0f);
    co_await engine::seconds(t2);
    light(0.0f, strength2);
  }
}

void LightFlasher::light(float first, float second) {
  l1a->intensity = first;
  l1b->intensity = first;
  l1c->intensity = first;
  l2->intensity = second;
}

ENGINE_REGISTER_COMPONENT(LightFlasher, [](engine::Fields<LightFlasher>& f) {
  f.field("t1", &LightFlasher::t1);
  f.field("t2", &LightFlasher::t2);
  f.field("l1a", &LightFlasher::l1a);
  f.field("l1b", &LightFlasher::l1b);
  f.field("l1c", &LightFlasher::l1c);
  f.field("l2", &LightFlasher::l2);
  f.field("strength1", &LightFlasher::strength1);
  f.field("strength2", &LightFlasher::strength2);
})
