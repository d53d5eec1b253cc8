/*
 * Clones an object tree in two passes. The first creates each object and component and records it
 * beside its original; the second copies the component fields, turning references to recorded
 * originals into references to their clones. The split matters because a field may refer to
 * something later in the tree. Both entry points do this, and set the root's pose, inside a
 * deferred-creation scope.
 */
#include "platform/content/Instantiate.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Originals to clones, sorted by the original for lookup once the tree is built.
template <class T>
class ClonePairs {
 public:
  void add(T* original, T* clone) { list_.emplace_back(original, clone); }
  // Must run after the last add and before find, whose binary search needs the order. std::less
  // orders unrelated pointers, which a plain < does not guarantee.
  void sort() {
    std::sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) { return std::less<T*>()(a.first, b.first); });
  }
  T* find(T* original) const {
    auto it = std::lower_bound(list_.begin(), list_.end(), original,
                               [](const auto& p, T* key) { return std::less<T*>()(p.first, key); });
    // A pointer that was never added, such as one to an object outside the tree, comes back
    // unchanged.
    return it != list_.end() && it->first == original ? it->second : original;
  }
  void clear() { list_.clear(); }

 private:
  std::vector<std::pair<T*, T*>> list_;
};

class TreeCloneMap : public CloneMap {
 public:
  SceneObject* mapObject(SceneObject* original) const override { return objects.find(original); }
  Component* mapComponent(Component* original) const override { return components.find(original); }
  void clear() {
    objects.clear();
    components.clear();
    pairs.clear();
  }
  ClonePairs<SceneObject> objects;
  ClonePairs<Component> components;
  std::vector<std::pair<Component*, const Component*>> pairs;  // clone, original; in tree order
};

// The maps of finished clones keep their storage for the next ones. A clone's creation steps
// may clone again, so each clone in progress holds its own.
class ScratchMap {
 public:
  ScratchMap() {
    if (spare().empty()) {
      map_ = std::make_unique<TreeCloneMap>();
    } else {
      map_ = std::move(spare().back());
      spare().pop_back();
    }
  }
  ~ScratchMap() {
    // Emptied before it goes back, since the constructor hands out a spare map as it is and old
    // pairs would redirect the next clone's references.
    map_->clear();
    spare().push_back(std::move(map_));
  }
  ScratchMap(const ScratchMap&) = delete;
  ScratchMap& operator=(const ScratchMap&) = delete;
  TreeCloneMap& operator*() const { return *map_; }

 private:
  static std::vector<std::unique_ptr<TreeCloneMap>>& spare() {
    static std::vector<std::unique_ptr<TreeCloneMap>> maps;
    return maps;
  }
  std::unique_ptr<TreeCloneMap> map_;
};

SceneObject& cloneTree(const SceneObject& original, Transform* parent, TreeCloneMap& map) {
  World& world = original.world();
  SceneObject& clone = world.createObject(original.name(), parent);
  clone.setLayer(original.layer());
  clone.setActive(original.activeItself());
  const Transform& from = original.transform();
  Transform& to = clone.transform();
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  // The cast only makes a lookup key; the original is not changed through it.
  map.objects.add(const_cast<SceneObject*>(&original), &clone);

  const auto& registry = ComponentRegistry::instance();
  clone.reserveComponents(original.components().size());
  for (const auto& c : original.components()) {
    const ComponentTypeInfo* info = registry.find(*c);
    // Left out of the map too, so references to this component keep pointing at the original.
    if (!info) {
      logError(std::string("cannot clone unregistered component type ") + c->type().name + " on '" + original.path() + "'");
      continue;
    }
    Component& copy = clone.attach(info->create());
    map.components.add(c.get(), &copy);
    map.pairs.emplace_back(&copy, c.get());
  }
  for (const Transform* child : from.children()) cloneTree(child->sceneObject(), &to, map);
  return clone;
}

SceneObject& cloneWithFields(const SceneObject& original, Transform* parent, TreeCloneMap& map) {
  SceneObject& clone = cloneTree(original, parent, map);
  map.objects.sort();
  map.components.sort();
  const auto& registry = ComponentRegistry::instance();
  // By now each clone exists and both lists are sorted, so references resolve in any direction.
  for (auto& [dst, src] : map.pairs) registry.copyFields(*dst, *src, map);
  return clone;
}

}  // namespace

SceneObject& instantiate(const SceneObject& original, Transform* parent) {
  World& world = original.world();
  Ref<SceneObject> result;
  {
    // Declared before the map, so it ends after it: the map is already back among the spares when
    // the scope closes.
    World::DeferredCreation deferred(world);
    ScratchMap map;
    SceneObject& clone = cloneWithFields(original, parent, *map);
    // cloneTree copied the local pose. An original at local x 1 under an unrotated, unscaled
    // parent at x 10 gives a clone at 1, moved here to 11.
    if (!parent) {
      clone.transform().setLocalPosition(original.transform().position());
      clone.transform().setLocalRotation(original.transform().rotation());
      clone.transform().setLocalScale(original.transform().worldScale());
    }
    result = &clone;
  }
  return *result;
}

SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  World& world = original.world();
  Ref<SceneObject> result;
  {
    World::DeferredCreation deferred(world);
    ScratchMap map;
    SceneObject& clone = cloneWithFields(original, parent, *map);
    // Set once the clone has its parent, replacing the copied local position and rotation. The
    // scale stays the original's local one, even without a parent.
    clone.transform().setPosition(position);
    clone.transform().setRotation(rotation);
    result = &clone;
  }
  return *result;
}

}  // namespace engine
