/*
 * Answers world-space queries from a collider's local box and ties its place in the physics system
 * to activation. Each box query rebuilds the world box from the current transform, so none waits
 * for a physics step.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace engine {

std::optional<Obb> Collider::worldBox() const {
  Vec3 center;
  Vec3 size;
  if (!localBox(center, size)) return std::nullopt;
  // makeObb takes half extents: a size of (2, 4, 6) goes in as (1, 2, 3).
  return makeObb(transform().worldMatrix(), center, size * 0.5f);
}

Aabb Collider::bounds() const {
  const auto box = worldBox();
  if (!box) {
    // Without a box the bounds collapse to a single point.
    const Vec3 p = transform().position();
    return {p, p};
  }
  return boundsOf(*box);
}

std::optional<RaycastHit> Collider::raycast(const Ray& ray, float maxDistance) const {
  if (!isActiveAndEnabled()) return std::nullopt;
  const auto box = worldBox();
  if (!box) return std::nullopt;
  const auto hit = engine::raycast(*box, ray, maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{Ref<Collider>(const_cast<Collider*>(this)), hit->point, hit->normal, hit->distance};
}

Vec3 Collider::closestPoint(const Vec3& point) const {
  const auto box = worldBox();
  return box ? engine::closestPoint(*box, point) : transform().position();
}

RigidBody* Collider::attachedRigidBody() const { return sceneObject().getComponentInParent<RigidBody>(); }

void Collider::onActivate() { world().system<PhysicsSystem>().add(*this); }

void Collider::onDeactivate() {
  if (PhysicsSystem* physics = world().findSystem<PhysicsSystem>()) physics->remove(*this);
}

// New ancestors can mean a different nearest rigid body, so the cached one no longer holds.
void Collider::onParentChanged() { bodyKnown_ = false; }

}  // namespace engine
