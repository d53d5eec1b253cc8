#include "platform/ui/UiSystem.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiTraversal.h"

namespace engine {

float UiSystem::dragThresholdPixels(const World& world) const { return dragThreshold * uiScreen(world).scale(); }

void UiSystem::feedPointer(std::optional<PointerSample> sample) {
  fed_ = true;
  fedSample_ = sample;
}

void UiSystem::beginFrame(World& world) {
  placeUi(world);
  std::optional<PointerSample> sample;
  if (fed_) sample = fedSample_;
  else if (const InputSystem* input = world.findSystem<InputSystem>()) sample = pointerIn(input->touches());
  fed_ = false;
  pointer_.process(world, sample ? &*sample : nullptr, dragThresholdPixels(world));
}

std::optional<PointerSample> UiSystem::pointerIn(const TouchList& touches) const {
  const auto phaseOf = [](TouchPhase p) {
    switch (p) {
      case TouchPhase::Began: return PointerPhase::pressed;
      case TouchPhase::Ended: return PointerPhase::released;
      case TouchPhase::Canceled: return PointerPhase::canceled;
      default: return PointerPhase::held;
    }
  };
  for (const Touch& t : touches) {
    const bool tracked = pointer_.pressing() ? t.fingerId == pointer_.current().pointerId : t.phase == TouchPhase::Began;
    if (tracked) return PointerSample{t.fingerId, t.position, phaseOf(t.phase)};
  }
  return std::nullopt;
}

namespace {

void findCanvasRoots(SceneObject& object, std::vector<SceneObject*>& out) {
  if (object.getComponent<UiRect>() && object.getComponent<UiCanvas>()) {
    out.push_back(&object);
    return;
  }
  for (Transform* child : object.transform().children()) findCanvasRoots(child->sceneObject(), out);
}

}  // namespace

const std::vector<SceneObject*>& UiSystem::canvasRoots(const World& world) {
  if (canvasRootsVersion_ != world.hierarchyVersion()) {
    canvasRoots_.clear();
    for (SceneObject* root : world.roots()) findCanvasRoots(*root, canvasRoots_);
    canvasRootsVersion_ = world.hierarchyVersion();
  }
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
      t.setLocalPosition(Vec3(rect.pivot * screen.size, 0.0f));
      t.setLocalScale(Vec3(s, s, 1.0f));
    }
  });
}

}  // namespace engine
