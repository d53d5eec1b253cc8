/*
 * Registers the road component's style fields by name and wraps most numeric readers, so that a
 * value below its minimum is reported while the component is read.
 */
#include "platform/render/RoadSurface.h"

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldLimits.h"

namespace {

using engine::RoadStyle;
using engine::RoadSurface;

// The fields live in the RoadStyle base, so the check reaches them through the component.
template <class T>
void atLeast(engine::FieldInfo& info, T RoadStyle::*member, T minimum) {
  // The old reader is copied into the new one before being replaced, so it still runs first; the
  // check then sees the stored value, and a sectionLength of 0.05 is reported against 0.1.
  info.read = [read = info.read, member, minimum](void* owner, const engine::Json& j, engine::ReadContext& ctx) {
    read(owner, j, ctx);
    // The untyped owner is cast to the whole component, not to RoadStyle: that is its second base
    // and may start at another address.
    if (static_cast<RoadSurface*>(owner)->*member < minimum) ctx.error("must be at least " + engine::Json(minimum).dump());
  };
}

}  // namespace

ENGINE_REGISTER_COMPONENT(engine::RoadSurface, [](engine::Fields<engine::RoadSurface>& f) {
  atLeast(f.field("width", &RoadStyle::width), &RoadStyle::width, 0.0f);
  atLeast(f.field("edgeWidth", &RoadStyle::edgeWidth), &RoadStyle::edgeWidth, 0.0f);
  f.field("laneCount", &RoadStyle::laneCount, engine::Within<int>{1, RoadStyle::kMaxLanes});
  atLeast(f.field("markWidth", &RoadStyle::markWidth), &RoadStyle::markWidth, 0.0f);
  atLeast(f.field("markLength", &RoadStyle::markLength), &RoadStyle::markLength, 0.0f);
  atLeast(f.field("markGap", &RoadStyle::markGap), &RoadStyle::markGap, 0.0f);
  atLeast(f.field("vergeWidth", &RoadStyle::vergeWidth), &RoadStyle::vergeWidth, 0.0f);
  f.field("height", &RoadStyle::height);
  // Unlike the other lengths, zero is refused here.
  atLeast(f.field("sectionLength", &RoadStyle::sectionLength), &RoadStyle::sectionLength, 0.1f);
  atLeast(f.field("runOut", &RoadStyle::runOut), &RoadStyle::runOut, 0.0f);
  f.field("surfaceColor", &RoadStyle::surfaceColor);
  f.field("edgeColor", &RoadStyle::edgeColor);
  f.field("markColor", &RoadStyle::markColor);
  f.field("vergeColor", &RoadStyle::vergeColor);
})
