/*
 * Binds a light's color, intensity and range to scene content; a negative intensity or range is a
 * load error.
 */
#include "platform/fx/Light.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/fx/FieldLimits.h"

ENGINE_REGISTER_COMPONENT(engine::Light, [](engine::Fields<engine::Light>& f) {
  using engine::Light;
  f.field("color", &Light::color);
  engine::atLeast(f.field("intensity", &Light::intensity), &Light::intensity, 0.0f);
  engine::atLeast(f.field("range", &Light::range), &Light::range, 0.0f);
})
