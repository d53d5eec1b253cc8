#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

// A node of the scene: name, physics layer, active flag, transform and components.
class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeItself() const { return activeSelf_; }
  // Active only when it and all its ancestors are; templates are never active in a hierarchy.
  bool activeWithParents() const;
  void setActive(bool active);

  // Template prototypes live outside every scene; they are cloned, never run.
  bool isTemplate() const { return template_; }
  // Survives scene loads; only root objects can.
  void keepAcrossLoads();
  bool keepsAcrossLoads() const { return keepAcrossLoads_; }
  bool destroyRequested() const { return destroyRequested_; }

  // "Root/Child/Grandchild", for messages.
  std::string path() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);
  // Room for this many components, so a clone fills its list in one go.
  void reserveComponents(std::size_t count) { components_.reserve(count); }

  // Objects come and go all through play: the list's storage is pooled.
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
  const ComponentList& components() const { return components_; }
  // Changes whenever a component is added to this object or goes from it, and no two objects
  // ever share one: a component lookup cached with it stays good while it is the same.
  std::uint64_t componentStamp() const { return componentStamp_; }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // The one component of type T, or null when there is none or more than one; `found` tells
  // which (0, 1, or 2 for several).
  template <class T>
  T* getOnlyComponent(int& found) const {
    T* only = nullptr;
    found = 0;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = componentAs<T>(c.get())) {
          if (++found > 1) return nullptr;
          only = t;
        }
    return only;
  }
  // This object first, then its ancestors, whatever their active state.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // This object and its subtree in hierarchy order (depth first, parents before children).
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  SceneObject* parentObject() const;

 private:
  friend class World;
  friend class Transform;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeWithParents()) return;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    for (const Transform* child : transform_.children()) child->sceneObject().collectInChildren<T>(out, includeInactive);
  }

  void componentsChanged();

  World* world_;
  std::string name_;
  Transform transform_;
  ComponentList components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool template_ = false;
  bool keepAcrossLoads_ = false;
  bool destroyRequested_ = false;
  std::size_t index_ = 0;  // position in the World's object list
  std::uint64_t componentStamp_;
};

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace engine
