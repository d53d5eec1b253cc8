/*
 * Places the screen-space UI at the end of each frame and hands one pointer sample to the
 * dispatcher at the start of the next. endFrame notes the frame, hierarchy version and screen
 * sizes it placed for, and beginFrame places again only when one of them no longer matches. Both
 * go through the walk in UiTraversal.h, which calls back into canvasRoots for its starting points.
 * That list is cached, and rebuilt when the hierarchy version moves or a canvas is added.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiTraversal.h"

namespace engine {

// A 540 x 960 screen with a 1080 x 1920 reference has scale 0.5, so the default threshold of 10
// units becomes 5 pixels.
float UiSystem::dragThresholdPixels(const World& world) const { return dragThreshold * uiScreen(world).scale(); }

// The flag is kept apart from the sample because a fed nullopt means no pointer, not a return to
// the touch list.
void UiSystem::feedPointer(std::optional<PointerSample> sample) {
  fed_ = true;
  fedSample_ = sample;
}

void UiSystem::endFrame(World& world) {
  placeUi(world);
  const UiScreen screen = uiScreen(world);
  placedAtEndOf_ = world.time().frameCount;
  placedVersion_ = world.hierarchyVersion();
  placedScreen_ = screen.size;
  placedReference_ = screen.reference;
}

void UiSystem::beginFrame(World& world) {
  const UiScreen screen = uiScreen(world);
  // A placement serves the following frame only: one made at the end of frame 7 is reused in frame
  // 8 and redone in any later one.
  const bool placed = placedAtEndOf_ == world.time().frameCount - 1 && placedVersion_ == world.hierarchyVersion() &&
                      placedScreen_ == screen.size && placedReference_ == screen.reference;
  if (!placed) placeUi(world);
  std::optional<PointerSample> sample;
  if (fed_) sample = fedSample_;
  else if (const InputSystem* input = world.findSystem<InputSystem>()) sample = pointerIn(input->touches());
  // Cleared before the dispatch, so a sample fed by an event handler survives for the next frame.
  fed_ = false;
  pointer_.process(world, sample ? &*sample : nullptr, dragThresholdPixels(world));
}

std::optional<PointerSample> UiSystem::pointerIn(const TouchList& touches) const {
  const auto phaseOf = [](TouchPhase p) {
    switch (p) {
      case TouchPhase::Began: return PointerPhase::pressed;
      case TouchPhase::Ended: return PointerPhase::released;
      case TouchPhase::Cancelled: return PointerPhase::cancelled;
      default: return PointerPhase::held;
    }
  };
  // While pressing, only the tracked id matches, in whatever phase; if it has left the list the
  // result is nullopt. Otherwise the first finger in phase Began is taken.
  for (const Touch& t : touches) {
    const bool tracked = pointer_.pressing() ? t.fingerId == pointer_.current().pointerId : t.phase == TouchPhase::Began;
    if (tracked) return PointerSample{t.fingerId, t.position, phaseOf(t.phase)};
  }
  return std::nullopt;
}

namespace {

bool holdsScreenUi(const SceneObject& object) { return object.getComponent<UiRect>() && object.getComponent<UiCanvas>(); }

// A canvas root hangs from the scene (not from a template) with no other canvas root above it.
bool isCanvasRoot(const SceneObject& object) {
  if (object.isTemplate() || !holdsScreenUi(object)) return false;
  for (const SceneObject* o = object.parentObject(); o; o = o->parentObject())
    if (o->isTemplate() || holdsScreenUi(*o)) return false;
  return true;
}

void chainTo(const SceneObject* object, std::vector<const SceneObject*>& chain) {
  chain.clear();
  for (; object; object = object->parentObject()) chain.push_back(object);
  std::reverse(chain.begin(), chain.end());
}

template <class List, class T>
std::size_t indexIn(const List& list, const T* item) {
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

}  // namespace

void UiSystem::addCanvas(UiCanvas& canvas) {
  canvases_.emplace_back(&canvas);
  // Forces a rebuild even if the hierarchy version is the same as at the last one.
  canvasesAdded_ = true;
}

// Hierarchy order: where the two chains from the scene roots part, the earlier sibling first.
bool UiSystem::comesBefore(const World& world, SceneObject* a, SceneObject* b) {
  chainTo(a, chainA_);
  chainTo(b, chainB_);
  std::size_t i = 0;
  while (i < chainA_.size() && i < chainB_.size() && chainA_[i] == chainB_[i]) ++i;
  // One chain is the start of the other, so the ancestor comes first; an object compared with
  // itself gives false.
  if (i == chainA_.size() || i == chainB_.size()) return chainA_.size() < chainB_.size();
  // Different scene roots share no parent, so their order comes from the world's root list.
  if (i == 0) return indexIn(world.roots(), chainA_[0]) < indexIn(world.roots(), chainB_[0]);
  const auto& siblings = chainA_[i - 1]->transform().children();
  return indexIn(siblings, &chainA_[i]->transform()) < indexIn(siblings, &chainB_[i]->transform());
}

const std::vector<SceneObject*>& UiSystem::canvasRoots(const World& world) {
  if (canvasRootsVersion_ == world.hierarchyVersion() && !canvasesAdded_) return canvasRoots_;
  // Refs to destroyed canvases read as null and must go before the loop below dereferences them.
  std::erase_if(canvases_, [](const Ref<UiCanvas>& c) { return !c; });
  canvasRoots_.clear();
  for (const Ref<UiCanvas>& canvas : canvases_) {
    SceneObject* object = &canvas->sceneObject();
    // The search keeps an object that is listed twice from being walked twice.
    if (isCanvasRoot(*object) && std::find(canvasRoots_.begin(), canvasRoots_.end(), object) == canvasRoots_.end())
      canvasRoots_.push_back(object);
  }
  // Few canvases: an insertion sort allocates nothing.
  for (std::size_t i = 1; i < canvasRoots_.size(); ++i)
    for (std::size_t k = i; k > 0 && comesBefore(world, canvasRoots_[k], canvasRoots_[k - 1]); --k)
      std::swap(canvasRoots_[k], canvasRoots_[k - 1]);
  canvasRootsVersion_ = world.hierarchyVersion();
  canvasesAdded_ = false;
  return canvasRoots_;
}

void UiSystem::placeUi(World& world) {
  const UiScreen screen = uiScreen(world);
  forEachScreenBox(world, [&](UiRect& rect, const Rect&, const Rect* parent) {
    Transform& t = rect.transform();
    if (parent) {
      t.setLocalPosition(rect.localPositionIn(*parent));
    } else if (!t.parent()) {
      // A canvas at the root of the scene maps its units to screen pixels.
      const float s = screen.scale();
      // The root's position is its pivot in pixels: pivot (0.5, 0.5) on a 1080 x 1920 screen gives
      // (540, 960).
      t.setLocalPosition(Vec3(rect.pivot * screen.size, 0.0f));
      t.setLocalScale(Vec3(s, s, 1.0f));
    }
  });
}

}  // namespace engine
