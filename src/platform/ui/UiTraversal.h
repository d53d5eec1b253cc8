#pragma once
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"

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

}  // namespace detail

// Visits every UiRect of the world's screen-space UIs that is active in the hierarchy, in drawing
// order: hierarchy order, parents before their children, so later visits are drawn on top.
// visit(UiRect&, const UiPlacement& placement, const UiPlacement* parentPlacement) — the parent
// placement is null for a canvas root. Allocates nothing.
template <class F>
void forEachScreenRect(World& world, F&& visit) {
  const UiScreen screen = uiScreen(world);
  for (SceneObject* root : world.roots()) detail::visitUiTree(*root, nullptr, screen, visit);
}

}  // namespace engine
