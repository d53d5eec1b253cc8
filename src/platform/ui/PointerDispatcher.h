#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class World;
class SceneObject;

enum class PointerPhase { pressed, held, released, cancelled };

// The state of the tracked pointer in one frame.
struct PointerSample {
  int id = 0;
  Vec2 position{0.0f};  // screen pixels, origin bottom left
  PointerPhase phase = PointerPhase::pressed;
};

// The topmost pointer target under a screen point: the object drawn last among the active objects
// whose UiRect (a raycast target, on a screen canvas) contains the point and that have an active,
// enabled component implementing a pointer handler. Null over nothing.
SceneObject* topmostPointerTarget(World& world, Vec2 screenPoint);

// Turns one pointer's frames into UI events.
//
// A press goes to the topmost target under it, which becomes the pressed object: it gets pointer
// down, then drag begin and drag once the pointer is the drag threshold away from the press or
// further (exactly the threshold is a drag), and at the release pointer up, pointer click (released over it while still eligible)
// and drag end (if it was dragging), in that order. A canceled touch never clicks. Events go to
// every active and enabled component of the object that implements the handler, in component
// order; an exception from a handler is logged and the others still run.
class PointerDispatcher {
 public:
  // One frame: the tracked pointer's sample, or null when no pointer is on the screen (a press
  // whose pointer vanished without a release is canceled).
  void process(World& world, const PointerSample* sample, float dragThresholdPixels);
  // Sends submit to the selected object (the last pressed object with a usable Selectable).
  void submit(World& world);

  bool pressing() const { return pressing_; }
  // The event data of the current or latest press.
  const PointerEvent& current() const { return event_; }
  SceneObject* selected() const { return selected_.get(); }

 private:
  void press(World& world, const PointerSample& sample);
  void move(World& world, Vec2 position, float dragThresholdPixels, bool releasing);
  void release(World& world, bool canceled);

  PointerEvent event_;
  Ref<SceneObject> selected_;
  bool pressing_ = false;
};

}  // namespace engine
