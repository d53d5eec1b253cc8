#include "platform/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

CollisionWorld::ProxyId CollisionWorld::create(const Obb& pose, const ProxyFilter& filter, std::uint64_t order) {
  ProxyId id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<ProxyId>(proxies_.size());
    proxies_.emplace_back();
    // Room for as many contacts as proxies, so that steps do not grow the buffers as traffic
    // bunches up; creation may allocate, a step should not.
    if (previous_.capacity() < proxies_.size()) {
      // The event list can be as long as both pair lists together, when no contact carries over,
      // hence twice their room.
      current_.reserve(2 * proxies_.size());
      previous_.reserve(2 * proxies_.size());
      events_.reserve(4 * proxies_.size());
    }
  }
  Proxy& p = proxies_[id];
  p.filter = filter;
  p.order = order;
  p.alive = true;
  p.enabled = true;
  p.inBroadPhase = false;
  setPose(id, pose);
  return id;
}

void CollisionWorld::destroy(ProxyId id) {
  if (!isAlive(id)) return;
  forgetContacts(id);
  if (proxies_[id].inBroadPhase) broadPhase_.remove(id);
  const std::uint32_t era = proxies_[id].contactEra;  // the next user of the id starts a new one
  proxies_[id] = Proxy{};
  proxies_[id].contactEra = era;
  freeIds_.push_back(id);
}

void CollisionWorld::setEnabled(ProxyId id, bool enabled) {
  if (!isAlive(id) || proxies_[id].enabled == enabled) return;
  if (!enabled) forgetContacts(id);
  proxies_[id].enabled = enabled;
  syncBroadPhase(id);
}

void CollisionWorld::setPose(ProxyId id, const Obb& pose) {
  if (!isAlive(id)) return;
  Proxy& p = proxies_[id];
  p.pose = pose;
  p.poseBounds = boundsOf(pose);
  p.broadBounds = p.poseBounds;
  // Makes the next place() take effect even if it repeats the placement stored before this pose.
  p.placed = false;
  p.poseMade = true;
  syncBroadPhase(id);
}

// Builds the world box at most once per placement. The fields it fills are mutable, so const
// callers such as raycast() can trigger it too.
const CollisionWorld::Proxy& CollisionWorld::made(ProxyId id) const {
  const Proxy& p = proxies_[id];
  if (!p.poseMade) {
    p.pose = makeObb(p.localToWorld, p.localCenter, p.localHalfExtents);
    p.poseBounds = boundsOf(p.pose);
    p.poseMade = true;
  }
  return p;
}

void CollisionWorld::changeFilter(ProxyId id, const ProxyFilter& filter) {
  Proxy& p = proxies_[id];
  const SweepAndPrune::Group before = groupOf(p.filter);
  p.filter = filter;
  if (p.inBroadPhase && groupOf(filter) != before) broadPhase_.setGroup(id, groupOf(filter));
}

// Proxies that could pair share a group with, or sit in a group that meets, each other's: by
// layer, trigger flag and whether they have a body. A layer outside the matrix meets nothing.
SweepAndPrune::Group CollisionWorld::groupOf(const ProxyFilter& f) {
  if (!isLayer(f.layer)) return kLonelyGroup;
  return static_cast<SweepAndPrune::Group>(f.layer) * 4 + (f.isTrigger ? 2 : 0) + (f.body != 0 ? 1 : 0);
}

bool CollisionWorld::groupsMeet(SweepAndPrune::Group g, SweepAndPrune::Group h) const {
  if (g == kLonelyGroup || h == kLonelyGroup) return false;
  const auto lg = static_cast<int>(g / 4);
  const auto lh = static_cast<int>(h / 4);
  const bool layers = (matrix_[g / 4] & layerBit(lh)) != 0 || (matrix_[h / 4] & layerBit(lg)) != 0;
  return ((g | h) & 2) != 0 && ((g | h) & 1) != 0 && layers;
}

void CollisionWorld::syncBroadPhase(ProxyId id) {
  Proxy& p = proxies_[id];
  const Aabb& box = p.broadBounds;
  // A pose with a NaN or infinity in it cannot be sorted; such a proxy touches nothing
  // until it gets a sound pose again. Looser bounds are only ever made finite.
  const bool wanted = p.alive && p.enabled && isFinite(box);
  if (wanted && p.inBroadPhase) {
    broadPhase_.update(id, box);
  } else if (wanted) {
    broadPhase_.insert(id, box, groupOf(p.filter));
    p.inBroadPhase = true;
  } else if (p.inBroadPhase) {
    broadPhase_.remove(id);
    p.inBroadPhase = false;
  }
}

// Dropped lazily, all at once at the next step or count: many leaving at once stay linear.
void CollisionWorld::forgetContacts(ProxyId id) {
  ++proxies_[id].contactEra;
  forgotten_ = true;
}

void CollisionWorld::dropForgotten() const {
  if (!forgotten_) return;
  std::erase_if(previous_, [this](const Pair& pair) {
    return pair.eraA != proxies_[pair.a].contactEra || pair.eraB != proxies_[pair.b].contactEra;
  });
  forgotten_ = false;
}

bool CollisionWorld::pairCounts(ProxyId a, ProxyId b) const {
  const ProxyFilter& fa = proxies_[a].filter;
  const ProxyFilter& fb = proxies_[b].filter;
  // Bodies 0 and 3 count, as do 2 and 3; 3 and 3 do not, nor do 0 and 0.
  const bool oneBody = (fa.body != 0 || fb.body != 0) && fa.body != fb.body;
  // The isLayer() test must come before the lookup, since the layer is used as an index into
  // matrix_.
  return (fa.isTrigger || fb.isTrigger) && oneBody && isLayer(fa.layer) &&
         (matrix_[static_cast<std::size_t>(fa.layer)] & layerBit(fb.layer)) != 0;
}

void CollisionWorld::step() {
  dropForgotten();
  current_.clear();
  const auto meet = [this](SweepAndPrune::Group g, SweepAndPrune::Group h) { return groupsMeet(g, h); };
  broadPhase_.forEachOverlap(meet, [this](ProxyId x, ProxyId y) {
    if (!pairCounts(x, y)) return;
    // The broad phase may hold looser bounds: the boxes' own bounds must meet as well.
    const Proxy& px = made(x);
    const Proxy& py = made(y);
    if (!px.poseBounds.overlaps(py.poseBounds) || !overlaps(px.pose, py.pose)) return;
    const std::uint64_t ox = proxies_[x].order;
    const std::uint64_t oy = proxies_[y].order;
    const std::uint32_t ex = proxies_[x].contactEra;
    const std::uint32_t ey = proxies_[y].contactEra;
    if (ox < oy || (ox == oy && x < y)) current_.push_back({ox, oy, x, y, ex, ey});
    else current_.push_back({oy, ox, y, x, ey, ex});
  });
  std::sort(current_.begin(), current_.end());

  events_.clear();
  auto now = current_.begin();
  auto before = previous_.begin();
  while (now != current_.end() || before != previous_.end()) {
    if (before == previous_.end() || (now != current_.end() && *now < *before)) {
      events_.push_back({now->a, now->b, ContactPhase::begin});
      ++now;
    } else if (now == current_.end() || *before < *now) {
      events_.push_back({before->a, before->b, ContactPhase::end});
      ++before;
    } else {
      events_.push_back({now->a, now->b, ContactPhase::stay});
      ++now;
      ++before;
    }
  }
  std::swap(current_, previous_);
}

std::optional<CollisionWorld::WorldRayHit> CollisionWorld::raycast(const Ray& ray, float maxDistance, LayerMask layers) const {
  const float len = glm::length(ray.direction);
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  const Vec3 dir = ray.direction / len;
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 inv(dir.x != 0.0f ? 1.0f / dir.x : inf, dir.y != 0.0f ? 1.0f / dir.y : inf, dir.z != 0.0f ? 1.0f / dir.z : inf);
  const Ray unit{ray.origin, dir};

  std::optional<WorldRayHit> best;
  float bestDistance = maxDistance;
  for (ProxyId id = 0; id < proxies_.size(); ++id) {
    const Proxy& p = proxies_[id];
    if (!p.inBroadPhase || (layers & layerBit(p.filter.layer)) == 0) continue;
    // A ray that misses the looser bounds misses the box: it need not be made.
    if (!p.poseMade && !raycastBounds(p.broadBounds, unit.origin, inv, bestDistance)) continue;
    made(id);
    const auto enter = raycastBounds(p.poseBounds, unit.origin, inv, bestDistance);
    if (!enter) continue;
    const auto hit = engine::raycast(p.pose, unit, bestDistance);
    if (!hit) continue;
    // Equal distances go to the lower order, so the answer does not depend on ids.
    if (best && hit->distance == bestDistance && p.order > proxies_[best->proxy].order) continue;
    best = WorldRayHit{id, *hit};
    bestDistance = hit->distance;
  }
  return best;
}

}  // namespace engine
