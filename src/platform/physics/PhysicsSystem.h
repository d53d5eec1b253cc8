#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Layers.h"

namespace engine {

// Trigger contacts and ray casts over the world's colliders.
//
// Every fixed step each collider takes its object's current transform, layer and trigger flag,
// then overlaps are found and reported to the components on each collider's object through
// onTriggerBegin / onTriggerContinue / onTriggerEnd, with the other collider as argument.
//
// A pair of colliders counts when at least one is a trigger, both are enabled and active in the
// hierarchy, the project's layer matrix lets their objects' layers meet, at least one has a
// rigid body on its own object or an ancestor, and they do not belong to the same body.
// Begin comes on the first step of an overlap, continue on every later step while it lasts,
// end on the first step without it (or once the pair stops counting, say after a layer change).
// Disabling, deactivating or destroying a collider ends its contacts silently; if it overlaps
// again once enabled, that is a new begin.
//
// Delivery order within a step: pair by pair, pairs sorted by the creation index of their
// earlier-created collider (A), then by that of the later one (B). For each pair the components
// on A's object are called first (receiving B), then those on B's object (receiving A); on an
// object, components are called in their order on it, each only while active and enabled.
// What a callback changes applies at once: a collider disabled by a callback gets no further
// callbacks in that step, and the next step sees the new layers, flags and poses.
class PhysicsSystem : public System {
 public:
  int order() const override { return 0; }
  void fixedStep(World& world, float step) override;

  // Nearest collider on the given layers that the ray enters within `maxDistance`; triggers
  // count. Poses are taken from the transforms as they are now.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimitedDistance, LayerMask layers = kAllLayers);

  std::size_t colliderCount() const { return colliders_.size(); }
  // Contacts overlapping after the last step.
  std::size_t contactCount() const { return contacts_.contactCount(); }

  // Called by the components.
  void add(Collider& collider);
  void remove(Collider& collider);
  // A rigid body came or went on `top`: the colliders there and below look theirs up again.
  void bodiesChanged(SceneObject& top);

 private:
  // One side of a contact as it was when the step found it; a callback may since have
  // destroyed the collider (the Ref then reads empty) or taken it out and back in.
  struct Party {
    Ref<Collider> collider;
    std::uint32_t registration;
    bool current() const;
  };
  struct Delivery {
    Party a;
    Party b;
    ContactPhase phase;
  };

  void syncColliders();
  void deliver(World& world, const Party& self, const Party& other, ContactPhase phase);

  CollisionWorld contacts_;
  std::vector<Collider*> colliders_;  // registered colliders, any order
  std::vector<Collider*> owners_;     // proxy id -> collider
  std::vector<Delivery> deliveries_;
};

}  // namespace engine
