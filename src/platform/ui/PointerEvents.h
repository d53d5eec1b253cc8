#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

namespace engine {

// What a UI component is told about the pointer with each event.
struct PointerEvent {
  Vec2 position{0.0f};       // screen pixels, origin bottom left
  Vec2 delta{0.0f};          // movement since the previous frame of this press
  Vec2 pressPosition{0.0f};  // where the press went down
  Ref<SceneObject> pressed;  // the object the press went down on; empty over nothing
  int pointerId = 0;
  // The pointer has been the drag threshold away from the press, or further, since the press.
  bool dragging = false;
  // The press can still become a click: true at the press, false once the pointer reached the drag
  // threshold or was released away from the pressed object.
  bool eligibleForClick = false;
};

// Every handler interface derives from this; a component that implements any of them makes its
// object a target for pointers.
class PointerEventReceiver {
 public:
  virtual ~PointerEventReceiver() = default;
};

class PointerDownHandler : public virtual PointerEventReceiver {
 public:
  virtual void onPointerDown(const PointerEvent& event) = 0;
};

// Sent to the pressed object when the press ends, wherever the pointer is.
class PointerUpHandler : public virtual PointerEventReceiver {
 public:
  virtual void onPointerUp(const PointerEvent& event) = 0;
};

// Sent to the pressed object after its pointer up, when released over it while still eligible.
class PointerClickHandler : public virtual PointerEventReceiver {
 public:
  virtual void onPointerClick(const PointerEvent& event) = 0;
};

// Sent to the selected object (the last pressed selectable control) by UiSystem::submit.
class SubmitHandler : public virtual PointerEventReceiver {
 public:
  virtual void onSubmit(const PointerEvent& event) = 0;
};

class DragBeginHandler : public virtual PointerEventReceiver {
 public:
  virtual void onDragBegin(const PointerEvent& event) = 0;
};

// Every frame the pointer moves while dragging, starting with the frame the drag begins.
class DragHandler : public virtual PointerEventReceiver {
 public:
  virtual void onDrag(const PointerEvent& event) = 0;
};

// After the pointer up (and click, if any) of a press that was dragging.
class DragEndHandler : public virtual PointerEventReceiver {
 public:
  virtual void onDragEnd(const PointerEvent& event) = 0;
};

}  // namespace engine
