/*
 * Computes opacity by climbing from an object through its ancestors and multiplying the clamped
 * alphas of the enabled groups met, so 0.5 inside 0.4 gives 0.2.
 */
#include "platform/ui/UiGroup.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

namespace engine {

float uiAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  // The walk starts at the object itself, so its own group counts too.
  for (const SceneObject* o = &object; o; o = o->parentObject())
    for (const auto& c : o->components())
      if (const auto* group = componentAs<UiGroup>(c.get()); group && group->enabled())
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  return alpha;
}

float UiGroup::effectiveAlpha() const { return uiAlpha(sceneObject()); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiGroup, [](engine::Fields<engine::UiGroup>& f) { f.field("alpha", &engine::UiGroup::alpha); })
