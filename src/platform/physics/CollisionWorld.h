#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Bits.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/Layers.h"
#include "platform/physics/SweepAndPrune.h"

// Oriented boxes with trigger filtering and contact bookkeeping; knows nothing of scene
// objects. The physics system mirrors colliders into it and turns its events into callbacks.
namespace engine {

enum class ContactPhase : std::uint8_t { begin, stay, end };

struct ProxyFilter {
  int layer = 0;
  bool isTrigger = false;
  // The rigid body the collider belongs to (on its object or an ancestor): 0 for none, else
  // any number that is the same for every collider of that body.
  std::uint32_t body = 0;
  bool operator==(const ProxyFilter&) const = default;
};

class CollisionWorld {
 public:
  using ProxyId = std::uint32_t;

  struct ContactEvent {
    ProxyId a;  // the proxy created first
    ProxyId b;
    ContactPhase phase;
  };

  struct WorldRayHit {
    ProxyId proxy;
    RayHit hit;
  };

  // Which layers meet which (bit b of row a); every pair by default.
  void setCollisionMatrix(const CollisionMatrix& matrix) { matrix_ = matrix; }

  // A new proxy, enabled. `order` ranks it in the event order (the physics system passes the
  // collider's creation index); ids of destroyed proxies are reused, orders should not be.
  ProxyId create(const Obb& pose, const ProxyFilter& filter, std::uint64_t order);
  // Forgets the proxy and its contacts without raising an end.
  void destroy(ProxyId id);
  // Disabling forgets the proxy's contacts without raising an end; a contact that is found
  // after it is enabled again begins anew.
  void setEnabled(ProxyId id, bool enabled);
  void setPose(ProxyId id, const Obb& pose);
  // The pose as a box in an object's local space placed by the object's local-to-world matrix.
  // The world box, makeObb of these, is made only once a step's pair or a ray needs it; until
  // then the broad phase holds looser bounds around it. Placing it as it was changes nothing.
  void place(ProxyId id, const Mat4& localToWorld, const Vec3& localCenter, const Vec3& localHalfExtents);
  // Set on every step: the unchanged filter is told apart here, without a call.
  void setFilter(ProxyId id, const ProxyFilter& filter) {
    if (!isAlive(id)) return;
    if (proxies_[id].filter != filter) changeFilter(id, filter);
  }

  bool isAlive(ProxyId id) const { return id < proxies_.size() && proxies_[id].alive; }
  const Obb& pose(ProxyId id) const { return made(id).pose; }
  const ProxyFilter& filter(ProxyId id) const { return proxies_[id].filter; }
  std::uint64_t order(ProxyId id) const { return proxies_[id].order; }

  // Whether two enabled proxies generate contacts: one is a trigger, one has a body, they do not
  // share a body, and the layer matrix lets their layers meet.
  bool pairCounts(ProxyId a, ProxyId b) const;

  // Finds this step's overlaps and compares them with the last step's. Events come sorted by
  // (order of a, order of b), a being the lower, one per pair: begin for a new overlap, stay
  // while it lasts, end on the first step without it.
  void step();
  std::span<const ContactEvent> events() const { return events_; }
  // The pairs overlapping after the last step, in event order.
  std::size_t contactCount() const {
    dropForgotten();
    return previous_.size();
  }

  // Nearest enabled proxy on the given layers hit within `maxDistance` (triggers included).
  std::optional<WorldRayHit> raycast(const Ray& ray, float maxDistance, LayerMask layers) const;

 private:
  struct Proxy {
    mutable Obb pose;
    mutable Aabb poseBounds;  // boundsOf(pose)
    Aabb broadBounds;         // what the broad phase holds: poseBounds, or bounds around them
    Mat4 localToWorld{1.0f};  // the placement the pose is made from, while `placed`
    Vec3 localCenter{0.0f};
    Vec3 localHalfExtents{0.0f};
    ProxyFilter filter;
    std::uint64_t order = 0;
    bool alive = false;
    bool enabled = false;
    bool inBroadPhase = false;
    bool placed = false;
    mutable bool poseMade = true;
    std::uint32_t contactEra = 0;  // bumped when its contacts are forgotten
  };
  struct Pair {
    std::uint64_t orderA;  // orderA < orderB
    std::uint64_t orderB;
    ProxyId a;
    ProxyId b;
    std::uint32_t eraA;  // the proxies' contactEra when the pair was found
    std::uint32_t eraB;
    bool operator<(const Pair& o) const { return orderA != o.orderA ? orderA < o.orderA : orderB < o.orderB; }
  };

  // The proxy with its pose made.
  const Proxy& made(ProxyId id) const;
  void syncBroadPhase(ProxyId id);
  void changeFilter(ProxyId id, const ProxyFilter& filter);
  void forgetContacts(ProxyId id);
  void dropForgotten() const;
  static SweepAndPrune::Group groupOf(const ProxyFilter& filter);
  bool groupsMeet(SweepAndPrune::Group g, SweepAndPrune::Group h) const;
  static constexpr SweepAndPrune::Group kLonelyGroup = kLayerCount * 4;

  CollisionMatrix matrix_ = ProjectSettings::allCollide();
  std::vector<Proxy> proxies_;
  std::vector<ProxyId> freeIds_;
  SweepAndPrune broadPhase_;
  std::vector<Pair> current_;
  mutable std::vector<Pair> previous_;
  mutable bool forgotten_ = false;  // previous_ may hold pairs of forgotten contacts
  std::vector<ContactEvent> events_;
};

// Called for every collider at every step; inline, so the collider sync makes no call for it
// beyond the bounds.
inline void CollisionWorld::place(ProxyId id, const Mat4& localToWorld, const Vec3& localCenter, const Vec3& localHalfExtents) {
  if (!isAlive(id)) return;
  Proxy& p = proxies_[id];
  if (p.placed && sameBits(p.localToWorld, localToWorld) && sameBits(p.localCenter, localCenter) &&
      sameBits(p.localHalfExtents, localHalfExtents))
    return;
  p.localToWorld = localToWorld;
  p.localCenter = localCenter;
  p.localHalfExtents = localHalfExtents;
  p.placed = true;
  p.poseMade = false;
  if (const auto around = enclosingBounds(localToWorld, localCenter, localHalfExtents)) {
    p.broadBounds = *around;
    // Finite already: a proxy that stays in the broad phase only needs its box moved.
    if (p.inBroadPhase && p.enabled) {
      broadPhase_.update(id, p.broadBounds);
      return;
    }
  } else {
    made(id);
    p.broadBounds = p.poseBounds;
  }
  syncBroadPhase(id);
}

}  // namespace engine
