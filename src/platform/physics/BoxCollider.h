#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box in the object's local space. One added at run time (or loaded) without a size fits the
// bounds of the meshes on its own object when it is created, or is a unit cube when there are
// none; a size set afterwards wins.
class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, 0)
 public:
  Vec3 center{0.0f};
  Vec3 size{0.0f};  // zero: not given yet

  bool localBox(Vec3& c, Vec3& s) const override {
    c = center;
    s = size;
    return true;
  }
  void onCreate() override;
};

}  // namespace engine
