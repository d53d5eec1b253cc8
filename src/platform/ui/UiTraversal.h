#pragma once
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace detail {

inline bool ancestorsActive(const SceneObject& object) {
  for (const SceneObject* o = object.parentObject(); o; o = o->parentObject())
    if (!o->activeItself()) return false;
  return true;
}

// A rectangle placed in its parent or as a canvas: as a whole placement, or as its box alone
// (what laying out needs, without the maps to the screen).
inline UiPlacement placeIn(const UiRect& rect, const UiPlacement& parent) { return rect.placementIn(parent); }
inline UiPlacement placeAsCanvas(const UiRect& rect, const UiScreen& screen, const UiPlacement*) {
  return rect.canvasPlacement(screen);
}
inline Rect placeIn(const UiRect& rect, const Rect& parent) { return rect.rectIn(parent); }
inline Rect placeAsCanvas(const UiRect& rect, const UiScreen& screen, const Rect*) { return rect.canvasRect(screen); }

template <class Placement, class F>
void visitUiTree(SceneObject& object, const Placement* parent, const UiScreen& screen, F& visit) {
  if (!object.activeItself()) return;
  Placement here;
  const Placement* placed = nullptr;
  if (UiRect* rect = object.getComponent<UiRect>()) {
    if (parent) {
      here = placeIn(*rect, *parent);
      placed = &here;
    } else if (object.getComponent<UiCanvas>()) {
      here = placeAsCanvas(*rect, screen, parent);
      placed = &here;
    }
    if (placed) visit(*rect, *placed, parent);
  }
  for (Transform* child : object.transform().children()) visitUiTree(child->sceneObject(), placed, screen, visit);
}

template <class Placement, class F>
void forEachPlaced(World& world, F& visit) {
  const UiScreen screen = uiScreen(world);
  UiSystem* ui = world.findSystem<UiSystem>();
  if (!ui) {
    // No canvas has been created yet: look everywhere.
    for (SceneObject* root : world.roots()) visitUiTree<Placement>(*root, nullptr, screen, visit);
    return;
  }
  // Only the canvas subtrees hold screen UI; above a canvas root nothing is placed.
  const std::vector<SceneObject*>& starts = ui->canvasRoots(world);
  for (std::size_t i = 0; i < starts.size(); ++i)
    if (ancestorsActive(*starts[i])) visitUiTree<Placement>(*starts[i], nullptr, screen, visit);
}

}  // namespace detail

// Visits every UiRect of the world's screen-space UIs that is active in the hierarchy, in drawing
// order: hierarchy order, parents before their children, so later visits are drawn on top.
// visit(UiRect&, const UiPlacement& placement, const UiPlacement* parentPlacement) — the parent
// placement is null for a canvas root. Allocates nothing.
template <class F>
void forEachScreenRect(World& world, F&& visit) {
  detail::forEachPlaced<UiPlacement>(world, visit);
}

// The same walk with each rectangle's box only: visit(UiRect&, const Rect& box, const Rect*
// parentBox), the parent box null for a canvas root.
template <class F>
void forEachScreenBox(World& world, F&& visit) {
  detail::forEachPlaced<Rect>(world, visit);
}

}  // namespace engine
