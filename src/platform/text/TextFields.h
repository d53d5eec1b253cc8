#pragma once
// How text settings appear in content files.
#include "platform/content/FieldTraits.h"
#include "platform/math/Rect.h"
#include "platform/text/AlignmentNames.h"
#include "platform/text/TextLayout.h"

namespace engine {

// [x, y, width, height]: the minimum corner and the size; the size must not be negative.
template <>
struct FieldTraits<Rect> : CopiedAsIs<Rect> {
  static void read(Rect& v, const Json& j, ReadContext& ctx) {
    float f[4];
    if (!readNumbers(j, f, 4, ctx)) return;
    if (f[2] < 0.0f || f[3] < 0.0f) return ctx.error("width and height must not be negative");
    v = Rect{f[0], f[1], f[2], f[3]};
  }
  static Json write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

// [left, top, right, bottom].
template <>
struct FieldTraits<Margins> : CopiedAsIs<Margins> {
  static void read(Margins& v, const Json& j, ReadContext& ctx) {
    float f[4];
    if (readNumbers(j, f, 4, ctx)) v = Margins{f[0], f[1], f[2], f[3]};
  }
  static Json write(const Margins& v) { return Json::array({v.left, v.top, v.right, v.bottom}); }
};

}  // namespace engine
