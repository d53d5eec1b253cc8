#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine::test {

// Writes every pointer event it receives into a shared log as "Name.event(flags) ", where the
// flags are 'e' for eligible for click and 'd' for dragging ('-' when not).
class PointerLog : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public SubmitHandler,
                   public DragBeginHandler,
                   public DragHandler,
                   public DragEndHandler {
  ENGINE_COMPONENT(PointerLog, 0)

 public:
  std::string* log = nullptr;

  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerClick(const PointerEvent& e) override { note("click", e); }
  void onSubmit(const PointerEvent& e) override { note("submit", e); }
  void onDragBegin(const PointerEvent& e) override { note("dragBegin", e); }
  void onDrag(const PointerEvent& e) override { note("drag", e); }
  void onDragEnd(const PointerEvent& e) override { note("dragEnd", e); }

 private:
  void note(const char* what, const PointerEvent& e) {
    *log += name() + "." + what + "(" + (e.eligibleForClick ? "e" : "-") + (e.dragging ? "d" : "-") + ") ";
  }
};

}  // namespace engine::test
