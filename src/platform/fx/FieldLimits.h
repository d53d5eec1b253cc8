#pragma once
#include <string>

#include "platform/content/FieldTraits.h"

namespace engine {

// Makes content that sets the field below `minimum` a load error instead of a silent oddity.
template <class C, class T>
FieldInfo& atLeast(FieldInfo& info, T C::*member, T minimum) {
  info.read = [read = info.read, member, minimum](void* owner, const Json& j, ReadContext& ctx) {
    read(owner, j, ctx);
    if (static_cast<C*>(owner)->*member < minimum)
      ctx.error("must be at least " + (std::is_integral_v<T> ? std::to_string(minimum) : Json(minimum).dump()));
  };
  return info;
}

}  // namespace engine
