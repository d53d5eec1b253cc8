#pragma once
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/math/Bits.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived on demand from the parent chain.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }

  Transform* parent() const { return parent_; }
  // keepWorldPose: the object stays where it is in the world; otherwise its local values stay.
  void setParent(Transform* newParent, bool keepWorldPose = true);
  using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;  // pooled: objects come and go
  const ChildList& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform& child(std::size_t index) const { return *children_.at(index); }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const {
    if (rotationPending_) settleRotation();
    return localRotation_;
  }
  const Vec3& localScale() const { return localScale_; }
  // Setting the value it has, bit for bit, leaves the world values as they are (the screen UI
  // is placed again every frame, mostly where it was).
  void setLocalPosition(const Vec3& p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    markDirty();
  }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    rotationPending_ = false;
    markDirty();
  }
  // setLocalRotation(angleAxis(degrees, axis)), made once something reads the transform: a sway
  // that turns every frame costs nothing while nothing looks at it (a headless run draws nothing).
  void setLocalAngleAxis(float degrees, const Vec3& axis) {
    pendingDegrees_ = degrees;
    pendingAxis_ = axis;
    rotationPending_ = true;
    markDirty();
  }
  void setLocalScale(const Vec3& s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    markDirty();
  }
  Vec3 localAngles() const { return toEuler(localRotation()); }
  // fromEuler builds a unit quaternion: it is stored as it is.
  void setLocalAngles(const Vec3& degrees) {
    localRotation_ = fromEuler(degrees);
    rotationPending_ = false;
    markDirty();
  }

  Vec3 position() const {
    if (worldStale_) refreshWorld();
    return Vec3(world_[3]);
  }
  void setPosition(const Vec3& world);
  Quat rotation() const {
    if (rotationStale_) refreshRotation();
    return worldRotation_;
  }
  void setRotation(const Quat& world);
  // setPosition then setRotation, in one read of the parent and one mark of the subtree.
  void setWorldPose(const Vec3& worldPosition, const Quat& worldRotation);
  Vec3 worldAngles() const { return toEuler(rotation()); }
  void setWorldAngles(const Vec3& degrees) {
    if (parent_) {
      setRotation(fromEuler(degrees));
    } else {
      fromEuler(degrees, localRotation_);  // already unit
      rotationPending_ = false;
      markDirty();
    }
  }
  Vec3 worldScale() const {
    if (rotationStale_) refreshRotation();
    return worldScale_;
  }

  const Mat4& localMatrix() const {
    if (localStale_) refreshLocal();
    return local_;
  }
  const Mat4& worldMatrix() const {
    if (worldStale_) refreshWorld();
    return world_;
  }
  const Mat4& worldToLocalMatrix() const {
    if (worldStale_ || inverseStale_) refreshInverse();
    return inverseWorld_;
  }

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }
  Vec3 transformDirection(const Vec3& local) const;  // rotation only
  Vec3 inverseTransformDirection(const Vec3& world) const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }
  void setForward(const Vec3& worldForward) { setRotation(lookRotation(worldForward, kUp)); }
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

 private:
  friend class SceneObject;
  friend class World;

  // World values are cached, the matrix apart from the rotation and scale, since most readers
  // (the physics step) want only the matrix. A change marks this transform and its subtree
  // stale. For each of the two, a stale transform's descendants are stale too, so marking
  // stops at the first transform where both are. The local matrix is cached too: a child that
  // only follows its parent keeps it.
  void markDirty() {
    localStale_ = true;
    markWorldDirty();
  }
  void markWorldDirty() {
    if (!worldStale_ || !rotationStale_) markSubtreeDirty();
  }
  void markSubtreeDirty();
  void refreshWorld() const;
  void refreshLocal() const;
  void refreshInverse() const;
  void refreshRotation() const;
  void settleRotation() const;

  // What marking and a refresh read first, together.
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  mutable bool worldStale_ = true;
  mutable bool rotationStale_ = true;  // worldRotation_ and worldScale_
  mutable bool inverseStale_ = true;
  mutable bool localStale_ = true;
  mutable bool rotationPending_ = false;  // localRotation_ is still to be made from the angle and axis below
  ChildList children_;
  mutable Mat4 world_{1.0f};
  mutable Mat4 local_{1.0f};
  Vec3 localPosition_{0.0f};
  mutable Quat localRotation_ = identityRotation();
  Vec3 localScale_{1.0f};
  mutable Quat worldRotation_ = identityRotation();
  mutable Vec3 worldScale_{1.0f};
  mutable Mat4 inverseWorld_{1.0f};
  float pendingDegrees_ = 0.0f;
  Vec3 pendingAxis_{0.0f};
};

}  // namespace engine
