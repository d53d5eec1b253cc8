#pragma once
#include <array>

#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTraversal.h"

namespace engine {

// One quad of the screen UI: a UiImage's rectangle or one glyph of a UiText.
struct UiQuad {
  std::array<Vec2, 4> corners;  // screen pixels: bottom-left, top-left, top-right, bottom-right
  std::array<Vec2, 4> uvs{};    // glyph atlas coordinates; unused for a solid quad
  Color color;                  // group opacity applied
  bool glyph = false;
  int page = 0;  // atlas page of a glyph
};

// Hands every visible quad of the world's screen UIs to emit(const UiQuad&) in drawing order
// (back to front): objects in hierarchy order, on each object its image before its text. Fully
// transparent quads are left out. Allocates nothing once the texts are laid out.
template <class F>
void forEachUiQuad(World& world, F&& emit) {
  forEachScreenRect(world, [&](UiRect& rect, const UiPlacement& placement, const UiPlacement*) {
    UiQuad quad;
    if (const UiImage* image = rect.getComponent<UiImage>(); image && image->isActiveAndEnabled()) {
      quad.color = image->renderColor();
      quad.corners = placement.corners();
      if (quad.color.a > 0.0f) emit(quad);
    }
    const UiText* text = rect.getComponent<UiText>();
    if (!text || !text->isActiveAndEnabled()) return;
    quad.color = text->renderColor();
    if (quad.color.a <= 0.0f) return;
    quad.glyph = true;
    for (const LaidOutCharacter& ch : text->layout().characters) {
      if (!ch.visible) continue;
      for (std::size_t k = 0; k < 4; ++k) {
        quad.corners[k] = Vec2(placement.toScreen * Vec4(ch.corners[k], 0.0f, 1.0f));
        quad.uvs[k] = ch.uvs[k];
      }
      quad.page = ch.page;
      emit(quad);
    }
  });
}

}  // namespace engine
