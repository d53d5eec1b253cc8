#include "game/traffic/ObjectText.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"

// Labels are drawn over the cars they float above, so they stay readable.
void ObjectText::onCreate() {
  for (const engine::Ref<engine::WorldText>& text : {targetText1, targetText2})
    if (text) text->drawAsLabel(sceneObject());
}

void ObjectText::onFrame() {
  engine::Transform& t = transform();
  if (isEnableEffect) {
    engine::Vec3 p = t.localPosition();
    p.y += engine::time().deltaTime * kRiseSpeed;
    t.setLocalPosition(p);
  }
  // Parallel to the screen and upright whatever the parent does (a spinning car, a wobble).
  const engine::Transform& cam = targetCamera->transform();
  t.setRotation(engine::lookRotation(cam.forward(), cam.up()));
}

ENGINE_REGISTER_COMPONENT(ObjectText, [](engine::Fields<ObjectText>& f) {
  f.field("targetCamera", &ObjectText::targetCamera);
  f.field("targetText1", &ObjectText::targetText1);
  f.field("targetText2", &ObjectText::targetText2);
  f.field("isEnableEffect", &ObjectText::isEnableEffect);
})
