/*
 * Works out where a UI rectangle lies, from its anchors, pivot and offsets down to screen pixels.
 * Each rectangle has a box in its own local space with the pivot at the origin, and a matrix
 * taking that space to the screen. Both come from recursion up the parent rectangles until a
 * canvas root, which fits the screen, or a rectangle with no canvas, which stands alone. Hit tests
 * go the other way, from a screen point back into the local box.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiScreen.h"

namespace engine {

namespace {

// A 100 by 40 box with pivot (0.5, 0) becomes {-50, 0, 100, 40}, so rotation and scale act about
// the pivot.
Rect boxAroundPivot(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

}  // namespace

bool UiPlacement::toLocal(Vec2 p, Vec2& local) const {
  // Screen UI is seen straight on, so only the x and y rows of the matrix matter.
  const Mat4& m = toScreen;
  // Matrices are indexed column first, so a and c are the image of the local x axis, b and d that
  // of the y axis.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // A rectangle scaled to nothing has no inverse. The output is then left unset, so callers must
  // check the result.
  if (std::fabs(det) < 1e-12f) return false;
  const float x = p.x - m[3][0], y = p.y - m[3][1];
  local = {(d * x - b * y) / det, (a * y - c * x) / det};
  return true;
}

bool UiPlacement::contains(Vec2 p) const {
  Vec2 l;
  if (!onScreen || !toLocal(p, l)) return false;
  // All four edges count as inside, so two rectangles that share an edge both contain a point on
  // it.
  return l.x >= rect.xMin() && l.x <= rect.xMax() && l.y >= rect.yMin() && l.y <= rect.yMax();
}

std::array<Vec2, 4> UiPlacement::corners() const {
  const Vec2 local[4] = {
      {rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()}, {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.yMin()}};
  std::array<Vec2, 4> out;
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = Vec2(toScreen * Vec4(local[i], 0.0f, 1.0f));
  return out;
}

UiRect* UiRect::parentRect() const { return parentRect_.find(sceneObject().parentObject()); }

const UiCanvas* UiRect::canvas() const { return canvas_.find(&sceneObject()); }

bool UiRect::isCanvasRoot() const { return !parentRect() && canvas(); }

Vec2 UiRect::size() const {
  const Rect r = rect();
  return {r.width, r.height};
}

// The same branches as placement(), on boxes only.
Rect UiRect::rect() const {
  // The parent is asked before the canvas, which makes a canvas under another rectangle an
  // ordinary one. Keep this order the same in placement().
  if (const UiRect* parent = parentRect()) return rectIn(parent->rect());
  if (canvas()) return canvasRect(uiScreen(world()));
  return boxAroundPivot(sizeBeyondAnchors, pivot);
}

Rect UiRect::rectIn(const Rect& parent) const { return boxAroundPivot(sizeIn(parent), pivot); }

Vec2 UiRect::sizeIn(const Rect& parent) const {
  // In an 800 by 600 parent, anchors (0, 0) to (1, 0) with an extra size of (-20, 50) give 780 by
  // 50.
  return (anchorUpperRight - anchorLowerLeft) * Vec2(parent.width, parent.height) + sizeBeyondAnchors;
}

UiPlacement UiRect::placement() const {
  if (const UiRect* parent = parentRect()) return placementIn(parent->placement());
  if (canvas()) return canvasPlacement(uiScreen(world()));
  UiPlacement free;
  free.rect = boxAroundPivot(sizeBeyondAnchors, pivot);
  return free;
}

Vec3 UiRect::localPositionIn(const Rect& parent) const {
  // The result is where the pivot sits in the parent's space. In a parent box {-400, -300, 800,
  // 600}, both anchors at (1, 1) and an offset of (-10, -10) give (390, 290).
  const Vec2 origin{parent.x, parent.y}, span{parent.width, parent.height};
  const Vec2 low = origin + anchorLowerLeft * span, high = origin + anchorUpperRight * span;
  const Vec2 p = low + (high - low) * pivot + Vec2(offsetFromAnchors);
  return {p.x, p.y, offsetFromAnchors.z};
}

UiPlacement UiRect::placementIn(const UiPlacement& parent) const {
  const Transform& t = transform();
  // Scale applies first, then rotation, then the move. The position comes from the anchors; only
  // rotation and scale are read from the transform.
  const Mat4 local = glm::translate(Mat4(1.0f), localPositionIn(parent.rect)) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1.0f), t.localScale());
  UiPlacement out;
  out.rect = rectIn(parent.rect);
  out.toScreen = parent.toScreen * local;
  out.onScreen = parent.onScreen;
  return out;
}

Rect UiRect::canvasRect(const UiScreen& screen) const { return boxAroundPivot(screen.canvasSize(), pivot); }

UiPlacement UiRect::canvasPlacement(const UiScreen& screen) const {
  const float s = screen.scale();
  UiPlacement out;
  out.rect = canvasRect(screen);
  // Puts the pivot at its share of the screen in pixels: (960, 540) for a centred pivot on 1920 by
  // 1080. The canvas's own anchors, offset, rotation and scale play no part.
  out.toScreen = glm::scale(glm::translate(Mat4(1.0f), Vec3(pivot * screen.size, 0.0f)), Vec3(s, s, 1.0f));
  out.onScreen = true;
  return out;
}

Rect UiRect::screenRect() const {
  const UiPlacement p = placement();
  if (!p.onScreen) return {};
  const auto c = p.corners();
  // The upright box around all four corners, so a rotated rectangle gets a larger one: a 100 by
  // 100 square turned 45 degrees gives about 141 by 141. Use containsScreenPoint() for an exact
  // hit.
  Vec2 low = c[0], high = c[0];
  for (const Vec2& v : c) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool UiRect::containsScreenPoint(Vec2 p) const { return placement().contains(p); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiRect, [](engine::Fields<engine::UiRect>& f) {
  f.field("anchorLowerLeft", &engine::UiRect::anchorLowerLeft);
  f.field("anchorUpperRight", &engine::UiRect::anchorUpperRight);
  f.field("pivot", &engine::UiRect::pivot);
  f.field("offsetFromAnchors", &engine::UiRect::offsetFromAnchors);
  f.field("sizeBeyondAnchors", &engine::UiRect::sizeBeyondAnchors);
  f.field("pointerTarget", &engine::UiRect::pointerTarget);
})
