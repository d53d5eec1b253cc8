#include "platform/physics/PhysicsSystem.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace engine {

namespace {

// A box no step can place: the proxy waits outside the broad phase until its first sync.
Obb unplaced() {
  Obb box;
  box.center = Vec3(std::numeric_limits<float>::quiet_NaN());
  return box;
}

}  // namespace

void PhysicsSystem::add(Collider& c) {
  if (c.proxy_ != Collider::kNoProxy) return;
  c.proxy_ = contacts_.create(unplaced(), c.filter_, c.creationIndex());
  if (c.proxy_ >= owners_.size()) owners_.resize(c.proxy_ + 1, nullptr);
  owners_[c.proxy_] = &c;
  c.slot_ = static_cast<std::uint32_t>(colliders_.size());
  ++c.registration_;
  c.bodyKnown_ = false;
  colliders_.push_back(&c);
  // Room for as many contact events as the collision world keeps, so steps do not grow it.
  if (deliveries_.capacity() < 2 * colliders_.size()) deliveries_.reserve(4 * colliders_.size());
}

void PhysicsSystem::remove(Collider& c) {
  if (c.proxy_ == Collider::kNoProxy) return;
  contacts_.destroy(c.proxy_);
  owners_[c.proxy_] = nullptr;
  c.proxy_ = Collider::kNoProxy;
  Collider* last = colliders_.back();
  // Fills the gap with the last collider, so removal needs no search or shifting but changes the
  // order of colliders_. When c is itself the last, this only rewrites its own slot before the
  // pop.
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
}

void PhysicsSystem::bodiesChanged(SceneObject& top) {
  // Only marks the cached body id as stale on this object and, by recursion, on everything below;
  // the next syncColliders looks the body up.
  for (const auto& component : top.components())
    if (Collider* c = componentAs<Collider>(component.get())) c->bodyKnown_ = false;
  for (Transform* child : top.transform().children()) bodiesChanged(child->sceneObject());
}

bool PhysicsSystem::Party::current() const {
  const Collider* c = collider.get();
  return c && c->proxy_ != Collider::kNoProxy && c->registration_ == registration;
}

void PhysicsSystem::syncColliders() {
  for (Collider* c : colliders_) {
    if (!c->bodyKnown_) {
      const RigidBody* body = c->attachedRigidBody();
      c->bodyId_ = body ? body->handleSlot() + 1 : 0;
      c->bodyKnown_ = true;
    }
    const SceneObject& object = c->sceneObject();
    Vec3 center;
    Vec3 size;
    if (c->localBox(center, size)) contacts_.place(c->proxy_, object.transform().worldMatrix(), center, size * 0.5f);
    else contacts_.setPose(c->proxy_, unplaced());
    const ProxyFilter filter{object.layer(), c->isTrigger, c->bodyId_};
    if (filter != c->filter_) {
      contacts_.setFilter(c->proxy_, filter);
      c->filter_ = filter;
    }
  }
}

void PhysicsSystem::fixedStep(World& world, float) {
  contacts_.setCollisionMatrix(world.settings().collisionMasks);
  syncColliders();
  contacts_.step();

  // Callbacks may add, remove or disable colliders, so the step's events are settled first.
  deliveries_.clear();
  for (const auto& e : contacts_.events()) {
    Collider* a = owners_[e.a];
    Collider* b = owners_[e.b];
    deliveries_.push_back({{Ref<Collider>(a), a->registration_}, {Ref<Collider>(b), b->registration_}, e.phase});
  }
  for (const Delivery& d : deliveries_) {
    deliver(world, d.a, d.b, d.phase);
    deliver(world, d.b, d.a, d.phase);
  }
}

namespace {

std::uint8_t stepOf(ContactPhase phase) {
  switch (phase) {
    case ContactPhase::begin: return kTriggerBegin;
    case ContactPhase::stay: return kTriggerContinue;
    case ContactPhase::end: return kTriggerEnd;
  }
  return kAllTriggerSteps;
}

}  // namespace

void PhysicsSystem::deliver(World& world, const Party& self, const Party& other, ContactPhase phase) {
  if (!self.current() || !other.current()) return;
  SceneObject& object = self.collider->sceneObject();
  Collider& otherCollider = *other.collider;
  const std::uint8_t step = stepOf(phase);
  // Components added by a callback wait for the next step.
  const std::size_t count = object.components().size();
  // Only a callback can disable or destroy either collider or remove components, so the check
  // is made again only after one ran. A component whose class lacks the step would do nothing.
  bool calledSinceCheck = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (calledSinceCheck) {
      if (!self.current() || !other.current() || i >= object.components().size()) return;
      calledSinceCheck = false;
    }
    Component& c = *object.components()[i];
    if ((c.triggerSteps() & step) == 0 || !c.isActiveAndEnabled()) continue;
    calledSinceCheck = true;
    switch (phase) {
      case ContactPhase::begin: world.guarded(c, "onTriggerBegin", [&] { c.onTriggerBegin(otherCollider); }); break;
      case ContactPhase::stay: world.guarded(c, "onTriggerContinue", [&] { c.onTriggerContinue(otherCollider); }); break;
      case ContactPhase::end: world.guarded(c, "onTriggerEnd", [&] { c.onTriggerEnd(otherCollider); }); break;
    }
  }
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance, LayerMask layers) {
  syncColliders();
  const auto hit = contacts_.raycast(ray, maxDistance, layers);
  if (!hit) return std::nullopt;
  return RaycastHit{Ref<Collider>(owners_[hit->proxy]), hit->hit.point, hit->hit.normal, hit->hit.distance};
}

}  // namespace engine
