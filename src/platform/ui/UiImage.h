#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

// A flat coloured quad filling its object's UiRect.
class UiImage : public Component {
  ENGINE_COMPONENT(UiImage, 0)

 public:
  Color color;

  // The colour to draw with: alpha multiplied by the groups above (see uiAlpha).
  Color renderColor() const;
};

}  // namespace engine
