/*
 * Measures what a frame shows by taking bounding boxes of the vertices in a draw list. Label and
 * UI vertices are used as pixels directly, while shapes first go through the list's camera
 * matrices. Labels and shapes then get the list's shake added, and UI quads do not. Points are
 * gathered in a Span, which comes out as a Rect.
 */
#include "e2e/DrawnOnScreen.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/shape/PrimitiveMesh.h"

namespace e2e {
namespace {

struct Span {
  // Starts inside out, so the first point sets both corners and a span without points is told by
  // lo.x > hi.x.
  engine::Vec2 lo{1e9f}, hi{-1e9f};
  void add(engine::Vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool empty() const { return lo.x > hi.x; }
  engine::Rect rect() const { return empty() ? engine::Rect{} : engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

Span spanOf(const std::vector<engine::QuadVertex>& v, std::size_t first, std::size_t end) {
  Span s;
  for (std::size_t i = first; i < end; ++i) s.add(engine::Vec2(v[i].position));
  return s;
}

}  // namespace

std::vector<engine::Rect> drawnLabels(const engine::DrawList& list) {
  std::vector<engine::Rect> out;
  for (std::size_t l = 0; l < list.labelStarts.size(); ++l) {
    // A label ends where the next one starts, the last at the end of the vertices: starts 0 and 12
    // with 30 vertices give 0 to 12 and 12 to 30.
    const std::size_t end = l + 1 < list.labelStarts.size() ? list.labelStarts[l + 1] : list.labels.size();
    engine::Rect r = spanOf(list.labels, list.labelStarts[l], end).rect();
    r.x += list.shake.x;  // labels are shaken with the scene
    r.y += list.shake.y;
    out.push_back(r);
  }
  return out;
}

engine::Rect drawnShapes(const engine::DrawList& list, const engine::SceneObject& root) {
  const engine::Mat4 toClip = list.projection * list.view;
  Span s;
  auto walk = [&](auto&& self, const engine::SceneObject& o) -> void {
    if (!o.activeWithParents()) return;
    for (const auto& c : o.components())
      if (const auto* mesh = dynamic_cast<const engine::PrimitiveMesh*>(c.get()))
        for (int corner = 0; corner < 8; ++corner) {
          // The bits of corner pick the side on x, y and z: 5 is binary 101, so +0.5, -0.5, +0.5.
          const engine::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
          const engine::Vec4 clip = toClip * engine::Vec4(o.transform().transformPoint(mesh->center + sign * mesh->size), 1.0f);
          // A corner beside or behind the camera has no usable projection, so it does not widen
          // the box.
          if (clip.w <= 1e-4f) continue;
          // Visible points run from -1 to 1 after the division: an x of 0 becomes 0.5, or pixel
          // 270 on a screen 540 wide, before the shake.
          s.add((engine::Vec2(clip) / clip.w * 0.5f + 0.5f) * list.screenSize + list.shake);
        }
    for (const engine::Transform* child : o.transform().children()) self(self, child->sceneObject());
  };
  walk(walk, root);
  return s.rect();
}

std::vector<SolidQuad> drawnSolidUi(const engine::DrawList& list) {
  std::vector<SolidQuad> out;
  // Six vertices make a quad, and a negative uv.x marks it as solid rather than a glyph.
  for (std::size_t q = 0; q + 6 <= list.ui.size(); q += 6)
    if (list.ui[q].uv.x < 0.0f) out.push_back({spanOf(list.ui, q, q + 6).rect(), list.ui[q].color.a});
  return out;
}

engine::Rect drawnUiGlyphsIn(const engine::DrawList& list, const engine::Rect& area) {
  Span s;
  for (std::size_t q = 0; q + 6 <= list.ui.size(); q += 6) {
    if (list.ui[q].uv.x < 0.0f) continue;
    const Span glyph = spanOf(list.ui, q, q + 6);
    if (contains(area, glyph.rect())) {
      s.add(glyph.lo);
      s.add(glyph.hi);
    }
  }
  return s.rect();
}

bool opaqueBehind(const engine::DrawList& list, const engine::Rect& r) {
  const std::vector<SolidQuad> quads = drawnSolidUi(list);
  // One quad has to cover r by itself; two that cover it only together do not count.
  return std::any_of(quads.begin(), quads.end(), [&](const SolidQuad& q) { return q.alpha >= 0.99f && contains(q.rect, r); });
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool contains(const engine::Rect& outer, const engine::Rect& inner) {
  return outer.xMin() <= inner.xMin() && inner.xMax() <= outer.xMax() && outer.yMin() <= inner.yMin() &&
         inner.yMax() <= outer.yMax();
}

}  // namespace e2e
