// The per-frame and late lists: one sorted list per step.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/WorldSteps.h"

namespace engine {

using namespace worldSteps;

namespace {
// Lower execution order first, then lower creation index: (0, 9) comes before (5, 2), and (5, 2)
// before (5, 3). It must agree with runsBefore, which orders creation and starts.
bool keyBefore(int order, std::uint64_t creation, int otherOrder, std::uint64_t otherCreation) {
  return order != otherOrder ? order < otherOrder : creation < otherCreation;
}

// Binary search for the first entry not before the key. Entries carry their own order and creation
// index, so emptied ones can still be compared.
template <typename List>
auto findUpdatable(List& list, int order, std::uint64_t creation) {
  return std::lower_bound(list.begin(), list.end(), std::pair{order, creation},
                          [](const auto& u, const auto& key) { return keyBefore(u.order, u.creation, key.first, key.second); });
}

// Keeps the list sorted with one entry per key; an unsorted insert would break every later search.
template <typename List>
void insertUpdatable(List& list, int order, std::uint64_t creation, Component& c) {
  auto it = findUpdatable(list, order, creation);
  // The same component may still sit there emptied, removed earlier in this frame.
  if (it == list.end() || it->order != order || it->creation != creation) it = list.insert(it, {order, creation, nullptr});
  it->component = &c;
}

// True when the component was there.
template <typename List>
bool emptyUpdatable(List& list, int order, std::uint64_t creation, const Component& c) {
  auto it = findUpdatable(list, order, creation);
  // The search may stop at a neighbour with a higher key, so the component itself is compared too.
  if (it == list.end() || it->component != &c) return false;
  it->component = nullptr;
  return true;
}
}  // namespace

void World::addUpdatable(Component& c) {
  if (c.inUpdatables_) return;
  c.inUpdatables_ = true;
  // Inserting during a pass would shift entries under its index, running one twice or passing one
  // over. The component waits for compactUpdatables, and inUpdatables_ is already set so it queues
  // once.
  if (iteratingUpdatables_) {
    updatableAdds_.push_back(&c);
    return;
  }
  const ComponentType& type = c.type();
  const int order = type.executionOrder;
  const std::uint64_t creation = c.creationIndex();
  // A type whose steps are not known for sure (a subclass of a registered one) is in both.
  const bool known = type.exact && typeid(c) == *type.exact;
  // A known type with neither step enters no list, though inUpdatables_ stays set.
  if (!known || type.hasFrame) insertUpdatable(frameUpdatables_, order, creation, c);
  if (!known || type.hasLateFrame) insertUpdatable(lateUpdatables_, order, creation, c);
}

void World::removeUpdatable(Component& c) {
  if (!c.inUpdatables_) return;
  c.inUpdatables_ = false;
  // A component still waiting here has no live entry in either list, so taking it off the queue is
  // enough.
  auto pending = std::find(updatableAdds_.begin(), updatableAdds_.end(), &c);
  if (pending != updatableAdds_.end()) {
    updatableAdds_.erase(pending);
    return;
  }
  // Emptied in place so an ongoing pass keeps its indices; compacted before the next pass.
  const int order = c.type().executionOrder;
  const std::uint64_t creation = c.creationIndex();
  const bool inFrame = emptyUpdatable(frameUpdatables_, order, creation, c);
  const bool inLate = emptyUpdatable(lateUpdatables_, order, creation, c);
  if (inFrame || inLate) updatablesDirty_ = true;
}

void World::compactUpdatables() {
  if (updatablesDirty_) {
    const auto empty = [](const Updatable& u) { return u.component == nullptr; };
    std::erase_if(frameUpdatables_, empty);
    std::erase_if(lateUpdatables_, empty);
    updatablesDirty_ = false;
  }
  if (!updatableAdds_.empty()) {
    std::vector<Component*> adds;
    adds.swap(updatableAdds_);
    for (Component* c : adds) {
      // Without this reset addUpdatable would return at its first check and the component would
      // never be listed.
      c->inUpdatables_ = false;
      addUpdatable(*c);
    }
    returnBuffer(adds, updatableAdds_);
  }
}

void World::runUpdatables(bool late) {
  compactUpdatables();
  iteratingUpdatables_ = true;
  const std::vector<Updatable>& list = late ? lateUpdatables_ : frameUpdatables_;
  // Additions are held back during the pass, so a component activated by a step gets this step
  // from the next pass on.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i].component;
    // Empty when an earlier step in this pass removed the component.
    if (!c || !c->activated_) continue;
    if (late) guarded(*c, "onLateFrame", [c] { c->onLateFrame(); });
    else guarded(*c, "onFrame", [c] { c->onFrame(); });
  }
  iteratingUpdatables_ = false;
  // Components added during the frame pass enter both lists here, in time for a late pass that
  // follows.
  compactUpdatables();
}

}  // namespace engine
