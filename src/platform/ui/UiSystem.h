#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerDispatcher.h"

namespace engine {
class SceneObject;
class TouchList;
class UiCanvas;
}  // namespace engine

namespace engine {

// Runs the screen-space UI in the frame loop: at the end of each frame it places the UI
// (Transforms of UI objects follow their UiRects) for the renderer and the next frame, and at the
// input step it turns the pointer into UI events (hit tests work from the rectangles, not from
// the Transforms). The input step places the UI too when the screen or the hierarchy changed
// since that placement, or after a scene load; other edits made between frames show in the
// Transforms at the end of the next frame (or at once through placeUi).
//
// The pointer comes from the input system's touch list. One pointer drives the UI: the first
// finger that goes down while none is tracked, followed by its id until it lifts; other fingers
// are ignored meanwhile, and a finger already held when the UI starts watching never presses.
class UiSystem final : public System {
 public:
  // In reference units; scaled to the screen with the UI.
  static constexpr float kDefaultDragThreshold = 10.0f;

  // After the touch list is sampled.
  int order() const override { return -900; }
  void beginFrame(World& world) override;
  void endFrame(World& world) override;
  void sceneLoaded(World& world) override { placeUi(world); }

  float dragThreshold = kDefaultDragThreshold;
  float dragThresholdPixels(const World& world) const;

  // Replaces the touch list's pointer for the next frame only (tools and tests): a sample, or
  // nullopt for no pointer on the screen.
  void feedPointer(std::optional<PointerSample> sample);
  // Sends submit to the selected control (a keyboard's enter).
  void submit(World& world) { pointer_.submit(world); }

  const PointerDispatcher& pointer() const { return pointer_; }
  // The tracked pointer's sample in a touch list, given what is being tracked.
  std::optional<PointerSample> pointerIn(const TouchList& touches) const;

  // Writes every screen-space UiRect's placement into its Transform.
  static void placeUi(World& world);

  // The objects the screen UIs hang from: each has a created UiCanvas and a UiRect and no object
  // with both above it, in hierarchy order, whatever their active state. Worked out again from
  // the canvases alone, and only when the shape of the hierarchy has changed.
  const std::vector<SceneObject*>& canvasRoots(const World& world);
  // Called by every canvas once created: the canvas roots are found among these.
  void addCanvas(UiCanvas& canvas);

 private:
  bool comesBefore(const World& world, SceneObject* a, SceneObject* b);

  // What the last end-of-frame placement was made for.
  std::int64_t placedAtEndOf_ = -1;
  std::uint64_t placedVersion_ = 0;
  Vec2 placedScreen_{0.0f}, placedReference_{0.0f};

  std::vector<Ref<UiCanvas>> canvases_;
  bool canvasesAdded_ = false;
  std::vector<SceneObject*> canvasRoots_;
  std::uint64_t canvasRootsVersion_ = 0;
  std::vector<const SceneObject*> chainA_, chainB_;  // scratch for comesBefore
  PointerDispatcher pointer_;
  bool fed_ = false;
  std::optional<PointerSample> fedSample_;
};

}  // namespace engine
