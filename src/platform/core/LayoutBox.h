#pragma once
#include "platform/core/Component.h"
#include "platform/math/Rect.h"

namespace engine {

// A component that gives its object a box to lay content out in (a UI rectangle): a text on the
// same object fills that box rather than the one it was given. Here so that what lays content out
// need not know who provides the box.
class LayoutBox : public Component {
 public:
  // The box in the object's own units, relative to its pivot.
  virtual Rect layoutBox() const = 0;
};

}  // namespace engine
