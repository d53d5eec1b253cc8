#pragma once
#include "platform/math/Vector.h"

namespace engine {

// A half-line; `direction` is unit length where it is produced (camera rays, ray casts).
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
