#pragma once
#include "platform/core/Component.h"

namespace engine {

// Marks the root of a screen-space UI. Its object's UiRect covers the whole screen in reference
// units, and every UiRect below it is drawn on the screen and can be hit by pointers. Without a
// UiRect on the same object the canvas shows nothing. A canvas under another rectangle is an
// ordinary nested rectangle.
class UiCanvas : public Component {
  ENGINE_COMPONENT(UiCanvas, 0)

 public:
  // Makes sure the UI system runs the pointer events and the placement of this UI, and tells it
  // where this UI is.
  void onCreate() override;
};

}  // namespace engine
