/*
 * Keeps local pose values and derives the world matrix, rotation, scale and inverse from them when
 * they are read. A setter marks the transform and its subtree stale; the next read refreshes stale
 * parents first, then caches its own result. The matrix and the rotation with scale go stale
 * together but are refreshed separately. Reparenting also updates the World's root list and has
 * the World adjust activation.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Lanes.h"

#ifdef __clang__
#pragma clang fp contract(off)  // the lanes below must round each product and sum apart
#endif

namespace engine {
namespace {

// glm's quaternion product p * q, four lanes at a time in storage order (x, y, z, w). Each lane
// adds the same four products in glm's order, ((a + b) + c) - d; where glm subtracts the second
// or third product, the lane adds it times -1, which is the same subtraction.
Quat product(const Quat& p, const Quat& q) {
  const Lanes sign{1.0f, 1.0f, 1.0f, -1.0f};
  const Lanes a = splat(p.w) * Lanes{q.x, q.y, q.z, q.w};
  const Lanes b = Lanes{p.x, p.y, p.z, p.x} * Lanes{q.w, q.w, q.w, q.x} * sign;
  const Lanes c = Lanes{p.y, p.z, p.x, p.y} * Lanes{q.z, q.x, q.y, q.y} * sign;
  const Lanes d = Lanes{p.z, p.x, p.y, p.z} * Lanes{q.y, q.z, q.x, q.z};
  const Lanes r = ((a + b) + c) - d;
  Quat out;
  out.x = r[0];
  out.y = r[1];
  out.z = r[2];
  out.w = r[3];
  return out;
}

}  // namespace

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Without a parent, the world's roots are searched. An object missing from the list, such as a
// template with no parent, gives 0.
int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : ChildList();
  if (parent_) {
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
  }
  const auto& roots = owner_->world().roots();
  auto it = std::find(roots.begin(), roots.end(), owner_);
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // The index counts places after the removal: with A, B, C, moving A to 5 clamps to 2 and gives
  // B, C, A.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  ++owner_->world().hierarchyVersion_;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // isChildOf also accepts the transform itself, so this refuses self-parenting as well as cycles.
  if (newParent && newParent->isChildOf(*this)) {
    logError("cannot parent '" + owner_->path() + "' under its own descendant '" + newParent->owner_->path() + "'");
    return;
  }
  // Read before the links change, since afterwards these would be worked out from the new parent.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 keptScale = worldScale();

  World& world = owner_->world();
  world.detachFromParent(*owner_);
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  else if (!owner_->isTemplate()) world.roots_.push_back(owner_);
  worldStale_ = false;  // force the mark to reach the subtree
  markDirty();

  if (keepWorldPose) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->worldScale() : Vec3(1.0f);
    // Undoes the product in refreshRotation: a world scale of 2 under a parent's 4 becomes 0.5. An
    // axis the parent scales to 0 cannot be divided, so it gets 0.
    setLocalScale(Vec3(parentScale.x != 0 ? keptScale.x / parentScale.x : 0.0f,
                       parentScale.y != 0 ? keptScale.y / parentScale.y : 0.0f,
                       parentScale.z != 0 ? keptScale.z / parentScale.z : 0.0f));
  }
  world.applyHierarchyActivation(*owner_);
  world.notifyParentChanged(*owner_);
}

void Transform::markSubtreeDirty() {
  worldStale_ = rotationStale_ = inverseStale_ = true;
  for (Transform* c : children_) c->markWorldDirty();
}

// The recursion climbs only to the nearest fresh ancestor. Parents are refreshed first because a
// fresh child under a stale parent could be missed by later marks, which stop at a transform that
// is already stale.
void Transform::refreshWorld() const {
  if (!worldStale_) return;
  if (parent_) {
    if (parent_->worldStale_) parent_->refreshWorld();
    world_ = parent_->world_ * localMatrix();
  } else {
    world_ = localMatrix();
  }
  worldStale_ = false;
  inverseStale_ = true;
}

void Transform::refreshRotation() const {
  if (!rotationStale_) return;
  if (rotationPending_) settleRotation();
  if (parent_) {
    if (parent_->rotationStale_) parent_->refreshRotation();
    worldRotation_ = product(parent_->worldRotation_, localRotation_);
    // Scales multiply axis by axis, whatever the rotation: under a parent scaled (2, 1, 1), an
    // unscaled child turned 90 degrees about z reports (2, 1, 1), though its matrix stretches its
    // y axis.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  rotationStale_ = false;
}

void Transform::setPosition(const Vec3& world) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world); }

// World rotations are unit quaternions, so the parent's inverse is its conjugate; the product is
// normalised on the way in all the same.
void Transform::setRotation(const Quat& world) {
  setLocalRotation(parent_ ? product(glm::conjugate(parent_->rotation()), world) : world);
}

// Marks the subtree even when the pose is unchanged, as it skips the comparison that
// setLocalPosition makes.
void Transform::setWorldPose(const Vec3& worldPosition, const Quat& worldRotation) {
  if (parent_) {
    localPosition_ = parent_->inverseTransformPoint(worldPosition);
    localRotation_ = glm::normalize(product(glm::conjugate(parent_->rotation()), worldRotation));
  } else {
    localPosition_ = worldPosition;
    localRotation_ = glm::normalize(worldRotation);
  }
  rotationPending_ = false;
  markDirty();
}

// Marks nothing, since setLocalAngleAxis marked the subtree when it stored the angle. An angle
// replaced before any read is never turned into a quaternion.
void Transform::settleRotation() const {
  localRotation_ = glm::normalize(angleAxis(pendingDegrees_, pendingAxis_));
  rotationPending_ = false;
}

void Transform::refreshLocal() const {
  if (rotationPending_) settleRotation();
  local_ = glm::mat4_cast(localRotation_);
  // Scaling the columns equals multiplying by a scale matrix on the right, so a point is scaled,
  // then rotated, then moved.
  local_[0] *= localScale_.x;
  local_[1] *= localScale_.y;
  local_[2] *= localScale_.z;
  local_[3] = Vec4(localPosition_, 1.0f);
  localStale_ = false;
}

// Transforms are affine (no projection), so the cheaper affine inverse is exact.
void Transform::refreshInverse() const {
  refreshWorld();
  if (inverseStale_) {
    inverseWorld_ = glm::affineInverse(world_);
    inverseStale_ = false;
  }
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(worldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::transformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target at nearly the same place gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

}  // namespace engine
