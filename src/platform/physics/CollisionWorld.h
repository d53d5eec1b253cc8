#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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
  bool hasBody = false;  // a rigid body on the collider's object or an ancestor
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

  // Copies the layer names and matrix; later changes to `layers` need another call.
  void setLayers(const LayerTable& layers) { layers_ = layers; }
  const LayerTable& layers() const { return layers_; }

  // A new proxy, enabled. Ids of destroyed proxies are reused; creation order is kept
  // separately and decides the order of events.
  ProxyId create(const Obb& pose, const ProxyFilter& filter);
  // Forgets the proxy and its contacts without raising an end.
  void destroy(ProxyId id);
  // Disabling forgets the proxy's contacts without raising an end; a contact that is found
  // after it is enabled again begins anew.
  void setEnabled(ProxyId id, bool enabled);
  void setPose(ProxyId id, const Obb& pose);
  void setFilter(ProxyId id, const ProxyFilter& filter);

  bool isAlive(ProxyId id) const { return id < proxies_.size() && proxies_[id].alive; }
  bool isEnabled(ProxyId id) const { return isAlive(id) && proxies_[id].enabled; }
  const Obb& pose(ProxyId id) const { return proxies_[id].pose; }
  const ProxyFilter& filter(ProxyId id) const { return proxies_[id].filter; }
  std::uint32_t creationSequence(ProxyId id) const { return proxies_[id].sequence; }

  // Whether two enabled proxies generate contacts: one is a trigger, one has a body, and the
  // layer matrix lets their layers meet.
  bool pairCounts(ProxyId a, ProxyId b) const;

  // Finds this step's overlaps and compares them with the last step's. Events come sorted by
  // (creation sequence of a, creation sequence of b), one per pair: begin for a new overlap,
  // stay while it lasts, end on the first step without it.
  void step();
  std::span<const ContactEvent> events() const { return events_; }
  // The pairs overlapping after the last step, in event order.
  std::size_t contactCount() const { return previous_.size(); }

  // Nearest enabled proxy on the given layers hit within `maxDistance` (triggers included).
  std::optional<WorldRayHit> raycast(const Ray& ray, float maxDistance, LayerMask layers) const;

 private:
  struct Proxy {
    Obb pose;
    ProxyFilter filter;
    std::uint32_t sequence = 0;
    bool alive = false;
    bool enabled = false;
    bool inBroadPhase = false;
  };
  struct Pair {
    std::uint64_t key;  // creation sequences, first in the high half
    ProxyId a;
    ProxyId b;
  };

  void syncBroadPhase(ProxyId id);
  void forgetContacts(ProxyId id);

  LayerTable layers_;
  std::vector<Proxy> proxies_;
  std::vector<ProxyId> freeIds_;
  std::uint32_t nextSequence_ = 0;
  SweepAndPrune broadPhase_;
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<ContactEvent> events_;
};

}  // namespace engine
