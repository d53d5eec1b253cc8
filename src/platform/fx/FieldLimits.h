#pragma once
#include "platform/content/FieldLimits.h"

namespace engine {

// Makes content that sets the field below `minimum` a load error instead of a silent oddity.
template <class C, class T>
FieldInfo& atLeast(FieldInfo& info, T C::*member, T minimum) {
  info.read = [read = info.read, member, minimum](void* owner, const Json& j, ReadContext& ctx) {
    const std::size_t errors = ctx.errors().size();
    read(owner, j, ctx);
    if (ctx.errors().size() == errors) atLeast(minimum).check(static_cast<C*>(owner)->*member, ctx);
  };
  return info;
}

}  // namespace engine
