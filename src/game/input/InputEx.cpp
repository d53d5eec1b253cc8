/*
 * Answers touch questions from the engine's current touch list and keeps no state of its own.
 */
#include "game/input/InputEx.h"

#include "platform/input/Input.h"

using engine::Input;
using engine::TouchPhase;

bool InputEx::GetTapEnter() { return Input::touchCount() > 0 && Input::touch(0).phase == TouchPhase::Began; }

bool InputEx::GetTapStay() {
  // Scans the whole list, while the other queries read only the first touch, so a second finger
  // keeps this true after the first lifts.
  for (const engine::Touch& t : Input::touches())
    if (engine::isHeld(t.phase)) return true;
  return false;
}

bool InputEx::GetTapExit() { return Input::touchCount() > 0 && Input::touch(0).phase == TouchPhase::Ended; }

engine::Vec3 InputEx::tapPosition() {
  const engine::Vec2 p = Input::touch(0).position;
  return {p.x, p.y, 0.0f};
}

engine::Vec2 InputEx::deltaPosition() { return Input::touch(0).deltaPosition; }
