/*
 * Follows one pointer from press to release and sends the matching events to the object that was
 * on top at the press, even after the pointer leaves it. process() is the per-frame entry: it
 * starts a press, moves it or ends it, and event_ carries the state between frames and into every
 * handler. The selection outlives the press, so submit() can still reach that object later.
 */
#include "platform/ui/PointerDispatcher.h"

#include <glm/geometric.hpp>

#include "platform/core/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTraversal.h"

namespace engine {

namespace {

// Interactability is not asked here, so a Selectable that is not interactable still blocks what
// lies below it.
bool receivesPointer(const SceneObject& object) {
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled() && componentAs<PointerEventReceiver>(c.get())) return true;
  return false;
}

// Calls the handler H of every active and enabled component present when the send starts.
template <class H, class Call>
void send(World& world, const Ref<SceneObject>& target, const char* step, Call call) {
  SceneObject* object = target.get();
  if (!object) return;
  const std::size_t count = object->components().size();
  // The count is taken once, so components added by a handler get no call this time. The reference
  // is tested before each step because a handler may have destroyed the object.
  for (std::size_t i = 0; i < count && target; ++i) {
    Component& c = *object->components()[i];
    if (!c.isActiveAndEnabled()) continue;
    if (H* handler = componentAs<H>(&c)) world.guarded(c, step, [&] { call(*handler); });
  }
}

}  // namespace

SceneObject* topmostPointerTarget(World& world, Vec2 point) {
  SceneObject* hit = nullptr;
  forEachScreenRect(world, [&](UiRect& rect, const UiPlacement& placement, const UiPlacement*) {
    // Rectangles arrive in drawing order, so a later hit replaces an earlier one and the last is
    // the topmost.
    if (rect.pointerTarget && placement.contains(point) && receivesPointer(rect.sceneObject())) hit = &rect.sceneObject();
  });
  return hit;
}

void PointerDispatcher::process(World& world, const PointerSample* sample, float threshold) {
  if (!pressing_) {
    // A pointer already held when the UI started watching, or one that ends unseen, is ignored.
    if (sample && sample->phase == PointerPhase::pressed) press(world, *sample);
    return;
  }
  if (!sample) return release(world, true);
  if (sample->phase == PointerPhase::pressed) {
    // A new press without a release of the old one: the old one was lost.
    release(world, true);
    return press(world, *sample);
  }
  // A cancelled pointer still updates the position, but as an ending frame it can neither begin
  // nor continue a drag.
  const bool ends = sample->phase == PointerPhase::released || sample->phase == PointerPhase::cancelled;
  move(world, sample->position, threshold, ends);
  if (ends) release(world, sample->phase == PointerPhase::cancelled);
}

void PointerDispatcher::press(World& world, const PointerSample& sample) {
  event_ = PointerEvent{};
  event_.pointerId = sample.id;
  event_.position = event_.pressPosition = sample.position;
  event_.pressed = topmostPointerTarget(world, sample.position);
  event_.eligibleForClick = true;
  pressing_ = true;
  SceneObject* pressed = event_.pressed.get();
  const Selectable* control = pressed ? pressed->getComponent<Selectable>() : nullptr;
  // Set before any handler runs. A press over nothing, or on a control that cannot be used, clears
  // the earlier selection.
  selected_ = control && control->canBeUsed() ? pressed : nullptr;
  send<PointerDownHandler>(world, event_.pressed, "onPointerDown", [&](auto& h) { h.onPointerDown(event_); });
}

void PointerDispatcher::move(World& world, Vec2 position, float threshold, bool releasing) {
  event_.delta = position - event_.position;
  event_.position = position;
  // With a threshold of 10, a press at (100, 100) that moves to (106, 108) is exactly 10 away:
  // drag begin goes out, then drag with delta (6, 8) in the same frame. Moving back afterwards
  // restores neither the click nor the undragged state.
  if (!event_.dragging && glm::length(position - event_.pressPosition) >= threshold) {
    event_.eligibleForClick = false;
    // A pointer that lifts on the frame it reached the threshold never started to drag.
    if (releasing) return;
    event_.dragging = true;
    send<DragBeginHandler>(world, event_.pressed, "onDragBegin", [&](auto& h) { h.onDragBegin(event_); });
  }
  if (event_.dragging && !releasing && event_.delta != Vec2(0.0f))
    send<DragHandler>(world, event_.pressed, "onDrag", [&](auto& h) { h.onDrag(event_); });
}

void PointerDispatcher::release(World& world, bool canceled) {
  pressing_ = false;
  SceneObject* pressed = event_.pressed.get();
  // Decided before pointer up is sent, so a handler that moves or hides the object cannot change
  // whether this release clicks.
  if (canceled || !pressed || topmostPointerTarget(world, event_.position) != pressed) event_.eligibleForClick = false;
  send<PointerUpHandler>(world, event_.pressed, "onPointerUp", [&](auto& h) { h.onPointerUp(event_); });
  if (event_.eligibleForClick)
    send<PointerClickHandler>(world, event_.pressed, "onPointerClick", [&](auto& h) { h.onPointerClick(event_); });
  if (event_.dragging) send<DragEndHandler>(world, event_.pressed, "onDragEnd", [&](auto& h) { h.onDragEnd(event_); });
  // Cleared last, so the pointer up, click and drag end handlers still see that the press was a
  // drag.
  event_.dragging = false;
}

void PointerDispatcher::submit(World& world) {
  if (!selected_) return;
  // A copy, so the data of the latest press stays as it was.
  PointerEvent event = event_;
  event.pressed = selected_;
  send<SubmitHandler>(world, selected_, "onSubmit", [&](auto& h) { h.onSubmit(event); });
}

}  // namespace engine
