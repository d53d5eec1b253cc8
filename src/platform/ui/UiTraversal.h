#pragma once
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace detail {

template <class F>
void visitUiTree(SceneObject& object, const UiPlacement* parent, const UiScreen& screen, F& visit) {
  if (!object.activeSelf()) return;
  UiPlacement here;
  const UiPlacement* placed = nullptr;
  if (UiRect* rect = object.getComponent<UiRect>()) {
    if (parent) {
      here = rect->placementIn(*parent);
      placed = &here;
    } else if (object.getComponent<UiCanvas>()) {
      here = rect->canvasPlacement(screen);
      placed = &here;
    }
    if (placed) visit(*rect, *placed, parent);
  }
  for (Transform* child : object.transform().children()) visitUiTree(child->sceneObject(), placed, screen, visit);
}

inline bool ancestorsActive(const SceneObject& object) {
  for (const SceneObject* o = object.parentObject(); o; o = o->parentObject())
    if (!o->activeSelf()) return false;
  return true;
}

}  // namespace detail

// Visits every UiRect of the world's screen-space UIs that is active in the hierarchy, in drawing
// order: hierarchy order, parents before their children, so later visits are drawn on top.
// visit(UiRect&, const UiPlacement& placement, const UiPlacement* parentPlacement) — the parent
// placement is null for a canvas root. Allocates nothing.
template <class F>
void forEachScreenRect(World& world, F&& visit) {
  const UiScreen screen = uiScreen(world);
  UiSystem* ui = world.findSystem<UiSystem>();
  if (!ui) {
    // No canvas has been created yet: look everywhere.
    for (SceneObject* root : world.roots()) detail::visitUiTree(*root, nullptr, screen, visit);
    return;
  }
  // Only the canvas subtrees hold screen UI; above a canvas root nothing is placed.
  const std::vector<SceneObject*>& starts = ui->canvasRoots(world);
  for (std::size_t i = 0; i < starts.size(); ++i)
    if (detail::ancestorsActive(*starts[i])) detail::visitUiTree(*starts[i], nullptr, screen, visit);
}

}  // namespace engine
