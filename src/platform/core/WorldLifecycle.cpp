// Creation, activation and first starts of components, in execution order.
#include "platform/core/World.h"

#include "platform/core/WorldSteps.h"

namespace engine {

using namespace worldSteps;

// Inside a DeferredCreation scope the component only joins the batch. Outside one it is created at
// once if its object is active; otherwise applyHierarchyActivation creates it when the object
// becomes active.
void World::registerComponent(Component& c) {
  if (deferDepth_ > 0) {
    // Keeps applyHierarchyActivation from creating it ahead of its batch.
    c.pendingCreation_ = true;
    deferred_.emplace_back(&c);
    return;
  }
  if (c.object_->activeWithParents()) {
    c.created_ = true;
    guarded(c, "onCreate", [&] { c.onCreate(); });
    refreshActivation(c);
  }
}

World::DeferredCreation::DeferredCreation(World& world) : world_(world) { ++world_.deferDepth_; }

World::DeferredCreation::~DeferredCreation() {
  // Only the outermost scope goes on: with two open, the inner one takes the depth from 2 to 1 and
  // returns.
  if (--world_.deferDepth_ > 0) return;
  std::vector<Ref<Component>> list;
  list.swap(world_.deferred_);
  if (cancelled_) {
    // Cancelled components stay uncreated, but without the mark a later activation can still
    // create them.
    for (auto& r : list)
      if (Component* c = r.get()) c->pendingCreation_ = false;
  } else {
    world_.runCreation(list);
  }
  returnBuffer(list, world_.deferred_);
}

void World::DeferredCreation::cancel() { cancelled_ = true; }

void World::runCreation(std::vector<Ref<Component>>& list) {
  sortByExecutionOrder(list);
  // All marks go before the first onCreate, so a step that activates another object of the batch
  // can create its components right there; the created_ check below then skips them.
  for (auto& r : list)
    if (Component* c = r.get()) c->pendingCreation_ = false;
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || c->created_ || c->destroyed_ || !c->object_->activeWithParents()) continue;
    c->created_ = true;
    guarded(*c, "onCreate", [&] { c->onCreate(); });
    refreshActivation(*c);
  }
}

// Brings activated_ in line with the current state, running a step only on a change, so repeated
// calls do no harm.
void World::refreshActivation(Component& c) {
  const bool desired = c.created_ && c.enabled_ && !c.destroyed_ && c.object_->activeWithParents();
  if (desired && !c.activated_) {
    c.activated_ = true;
    guarded(c, "onActivate", [&] { c.onActivate(); });
    if (!c.activated_) return;  // the step switched itself off again
    // A first activation waits for onStart before joining the update lists; a component that has
    // already started rejoins them directly.
    if (!c.started_) {
      if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
      }
    } else {
      addUpdatable(c);
    }
  } else if (!desired && c.activated_) {
    c.activated_ = false;
    removeUpdatable(c);
    guarded(c, "onDeactivate", [&] { c.onDeactivate(); });
  }
}

void World::applyHierarchyActivation(SceneObject& root) {
  forEachInTree(root, [this](SceneObject& o) {
    const bool active = o.activeWithParents();
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      if (!active && !sequences_.empty()) stopSequences(c);
      if (active && !c.created_ && !c.pendingCreation_) {
        c.created_ = true;
        guarded(c, "onCreate", [&] { c.onCreate(); });
      }
      refreshActivation(c);
    }
  });
}

// At most 64 rounds, so starts that keep creating components cannot hang the frame; the rest stay
// queued for the next call.
void World::runPendingStarts() {
  // Components created by an onStart start in the same pass, before any onFrame.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    // Swapped, not moved, so both lists keep their storage from frame to frame.
    startBatch_.swap(pendingStart_);
    sortByExecutionOrder(startBatch_);
    for (auto& r : startBatch_) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared even if the component is inactive now, so its next activation can queue it again.
      c->startQueued_ = false;
      if (!c->activated_ || c->started_) continue;
      c->started_ = true;
      guarded(*c, "onStart", [&] { c->onStart(); });
      if (c->activated_) addUpdatable(*c);
    }
    startBatch_.clear();
  }
}

}  // namespace engine
