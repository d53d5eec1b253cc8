#pragma once
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/DrawList.h"

namespace engine {
class SceneObject;
}

namespace e2e {

// Screen rectangles (pixels, origin bottom left) of what a draw list puts on the screen, read
// from its vertices and matrices, never from the layout's own boxes.

// Each label's glyph quads, oldest label first.
std::vector<engine::Rect> drawnLabels(const engine::DrawList& list);
// The boxes of every shape under `root` as the list's camera projects them (with its jolt).
engine::Rect drawnShapes(const engine::DrawList& list, const engine::SceneObject& root);
// The solid (untextured) UI quads, in drawing order, with the alpha they are drawn with.
struct SolidQuad {
  engine::Rect rect;
  float alpha = 0.0f;
};
std::vector<SolidQuad> drawnSolidUi(const engine::DrawList& list);
// The UI glyph quads that lie inside `area`, as one rectangle (empty when none).
engine::Rect drawnUiGlyphsIn(const engine::DrawList& list, const engine::Rect& area);

// An opaque solid UI quad drawn over the scene covers all of `r`: nothing of the 3D scene or its
// labels shows there.
bool opaqueBehind(const engine::DrawList& list, const engine::Rect& r);

bool overlap(const engine::Rect& a, const engine::Rect& b);
bool contains(const engine::Rect& outer, const engine::Rect& inner);

}  // namespace e2e
