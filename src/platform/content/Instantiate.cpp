#include "platform/content/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

class TreeCloneMap : public CloneMap {
 public:
  SceneObject* mapObject(SceneObject* original) const override {
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
  }
  Component* mapComponent(Component* original) const override {
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
  }
  std::unordered_map<SceneObject*, SceneObject*> objects;
  std::unordered_map<Component*, Component*> components;
  std::vector<std::pair<Component*, const Component*>> pairs;
};

SceneObject& cloneTree(const SceneObject& original, Transform* parent, TreeCloneMap& map) {
  World& world = original.world();
  SceneObject& clone = world.createObject(original.name(), parent);
  clone.setLayer(original.layer());
  clone.setActive(original.activeSelf());
  const Transform& from = original.transform();
  Transform& to = clone.transform();
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  map.objects[const_cast<SceneObject*>(&original)] = &clone;

  const auto& registry = ComponentRegistry::instance();
  for (const auto& c : original.components()) {
    const ComponentTypeInfo* info = registry.find(*c);
    if (!info) {
      logError(std::string("cannot clone unregistered component type ") + c->type().name + " on '" + original.path() + "'");
      continue;
    }
    Component& copy = clone.attach(info->create());
    map.components[c.get()] = &copy;
    map.pairs.emplace_back(&copy, c.get());
  }
  for (const Transform* child : from.children()) cloneTree(child->sceneObject(), &to, map);
  return clone;
}

SceneObject& cloneWithFields(const SceneObject& original, Transform* parent, TreeCloneMap& map) {
  SceneObject& clone = cloneTree(original, parent, map);
  const auto& registry = ComponentRegistry::instance();
  for (auto& [dst, src] : map.pairs) registry.copyFields(*dst, *src, map);
  return clone;
}

}  // namespace

SceneObject& instantiate(const SceneObject& original, Transform* parent) {
  World& world = original.world();
  Ref<SceneObject> result;
  {
    World::DeferredCreation deferred(world);
    TreeCloneMap map;
    SceneObject& clone = cloneWithFields(original, parent, map);
    if (!parent) {
      clone.transform().setLocalPosition(original.transform().position());
      clone.transform().setLocalRotation(original.transform().rotation());
      clone.transform().setLocalScale(original.transform().lossyScale());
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
    TreeCloneMap map;
    SceneObject& clone = cloneWithFields(original, parent, map);
    clone.transform().setPosition(position);
    clone.transform().setRotation(rotation);
    result = &clone;
  }
  return *result;
}

}  // namespace engine
