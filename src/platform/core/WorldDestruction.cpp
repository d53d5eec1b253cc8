// Destruction: delayed, deferred to the end of the frame, or at once.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/WorldSteps.h"

namespace engine {

using namespace worldSteps;

// Only queues the object; the steps and the freeing happen in processDestroyQueue.
// destroyRequested_ is set by destroyTree and not here, so an object can sit in the queue twice;
// the later entry finds its Ref empty once the object is freed.
void World::destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.emplace_back(&component);
}

void World::destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds <= 0.0f) return destroy(object);
  // Measured on the scaled clock: at time 10.0 a delay of 2.5 comes due at 12.5, and
  // firstDelayedDue_ drops to 12.5 if it was later.
  const double until = time_.time + static_cast<double>(delaySeconds);
  delayedDestroys_.push_back({Ref<SceneObject>(&object), until});
  if (until < firstDelayedDue_) firstDelayedDue_ = until;
}

// Runs the steps but frees nothing; freeTree does that afterwards. With two separate walks, the
// whole tree is deactivated before the first onDestroy runs.
void World::destroyTree(SceneObject& root) {
  // Deactivation steps first, then destruction steps, parents before children.
  forEachInTree(root, [this](SceneObject& o) {
    // Indexed, with the size read again each turn, because a step may add components and move the
    // vector's storage.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!sequences_.empty() || !sequenceAdds_.empty()) stopSequences(c);
      if (c.activated_) {
        // Cleared before the step, so a call back into the world from onDeactivate does not run it
        // a second time.
        c.activated_ = false;
        removeUpdatable(c);
        guarded(c, "onDeactivate", [&] { c.onDeactivate(); });
      }
    }
  });
  forEachInTree(root, [this](SceneObject& o) {
    o.destroyRequested_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      o.componentsChanged();
      // A component whose onCreate never ran gets no onDestroy.
      if (c.created_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    }
  });
}

// Frees children before their parent. Each call detaches its object from the parent's children_,
// which is what lets the loop end.
void World::freeTree(SceneObject& object) {
  while (!object.transform_.children_.empty()) freeTree(object.transform_.children_.back()->sceneObject());
  detachFromParent(object);
  const std::size_t index = object.index_;
  if (index < objects_.size() && objects_[index].get() == &object) {
    // Swapping with the last entry avoids shifting the rest, so objects_ keeps no order. With five
    // objects and index 1, entry 4 moves to slot 1 and its index_ becomes 1.
    std::swap(objects_[index], objects_.back());
    objects_[index]->index_ = index;
    objects_.pop_back();  // frees the object and its components
  }
}

void World::destroyImmediate(SceneObject& object) {
  // A step may destroy this same object at once; the Ref is then empty and freeTree is skipped.
  Ref<SceneObject> keep(&object);
  destroyTree(object);
  if (SceneObject* o = keep.get()) freeTree(*o);
}

void World::queueDueDestroys() {
  const double now = time_.time;
  // Most frames nothing is due: the list is only walked when something is. (An entry whose
  // object went early waits there until then; it destroys nothing.)
  if (!(now >= firstDelayedDue_)) return;
  // destroy() only appends to destroyQueue_, so this list does not change under the walk.
  for (auto& d : delayedDestroys_)
    if (now >= d.until)
      if (SceneObject* o = d.object.get()) destroy(*o);
  std::erase_if(delayedDestroys_, [now](const DelayedDestroy& d) { return now >= d.until || !d.object; });
  firstDelayedDue_ = std::numeric_limits<double>::infinity();
  for (const auto& d : delayedDestroys_)
    if (d.until < firstDelayedDue_) firstDelayedDue_ = d.until;
}

void World::processDestroyQueue() {
  // Destruction steps may destroy more; keep going until the queues are empty.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    // Swapped out first, so requests made by the steps land in the emptied queue and wait for the
    // next round.
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& r : components) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      stopSequences(*c);
      if (c->activated_) {
        c->activated_ = false;
        removeUpdatable(*c);
        guarded(*c, "onDeactivate", [&] { c->onDeactivate(); });
      }
      c->destroyed_ = true;
      c->object_->componentsChanged();
      if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      auto& list = c->object_->components_;
      // This frees the component, so c must not be used after it.
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    returnBuffer(components, componentDestroyQueue_);
    std::vector<Ref<SceneObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& r : objects)
      if (SceneObject* o = r.get()) destroyImmediate(*o);
    returnBuffer(objects, destroyQueue_);
  }
}

}  // namespace engine
