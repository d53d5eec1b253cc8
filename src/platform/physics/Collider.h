#pragma once
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Geometry.h"

namespace engine {

class Collider;
class PhysicsSystem;
class RigidBody;

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// A box-shaped volume on its object for trigger contacts and ray casts. It takes part while it
// is enabled and its object is active in the hierarchy; its world box follows the object's
// transform at every physics step. The contact rules are in PhysicsSystem.h.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The box in the object's local space; false when there is none to collide with.
  virtual bool localBox(Vec3& center, Vec3& size) const = 0;

  // The box in the world as the transform stands now (not as of the last physics step).
  std::optional<Obb> worldBox() const;
  Aabb bounds() const;

  // Nearest entry of the ray into this collider alone, within `maxDistance`. Nothing is hit
  // while the collider is disabled or inactive, nor from a ray that starts inside it.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimitedDistance) const;
  // The point of the collider nearest to `point` (the point itself when inside).
  Vec3 closestPoint(const Vec3& point) const;

  // The rigid body on this object or its nearest ancestor that has one.
  RigidBody* attachedRigidBody() const;

  void onActivate() override;
  void onDeactivate() override;
  void onParentChanged() override;

 private:
  friend class PhysicsSystem;
  static constexpr std::uint32_t kNoProxy = 0xFFFFFFFFu;

  CollisionWorld::ProxyId proxy_ = kNoProxy;
  std::uint32_t slot_ = 0;          // index in the system's collider list
  std::uint32_t registration_ = 0;  // bumped each time the collider joins the system
  std::uint32_t bodyId_ = 0;        // cached attached body: 0 none, else its handle slot + 1
  ProxyFilter filter_;              // the proxy's, so an unchanged one is told apart without reading it
  bool bodyKnown_ = false;          // false: look the body up again at the next step
};

}  // namespace engine
