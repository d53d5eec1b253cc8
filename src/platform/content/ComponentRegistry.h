#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldTraits.h"
#include "platform/core/Component.h"

namespace engine {

// Everything content needs to know about one component class, described once.
struct ComponentTypeInfo {
  std::string name;
  const ComponentType* type = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  void* (*self)(Component*) = nullptr;  // the component as a pointer to its own class
  const void* (*selfConst)(const Component*) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const MethodInfo* findMethod(std::string_view name) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class C>
  bool add(std::function<void(Fields<C>&)> describe = {}) {
    auto info = std::make_unique<ComponentTypeInfo>();
    info->name = C::staticType().name;
    info->type = &C::staticType();
    info->create = [] { return std::make_unique<C>(); };
    info->self = [](Component* c) -> void* { return static_cast<C*>(c); };
    info->selfConst = [](const Component* c) -> const void* { return static_cast<const C*>(c); };
    if (describe) {
      Fields<C> builder(info->fields, &info->methods);
      describe(builder);
    }
    return insert(std::move(info));
  }

  const ComponentTypeInfo* find(std::string_view name) const;
  const ComponentTypeInfo* find(const ComponentType& type) const;
  const ComponentTypeInfo* find(const Component& component) const { return find(component.type()); }
  std::vector<const ComponentTypeInfo*> all() const;

  // Copies every scene-data field (and the enabled flag) from one component to another of the same type.
  void copyFields(Component& dst, const Component& src, const CloneMap& map) const;
  // Scene-data fields of a live component as JSON (for traces and debugging).
  Json writeFields(const Component& component) const;

 private:
  bool insert(std::unique_ptr<ComponentTypeInfo> info);
  std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> byName_;
  std::map<const ComponentType*, const ComponentTypeInfo*> byType_;
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Registers a component class with the description of its scene-data fields:
//   ENGINE_REGISTER_COMPONENT(Spinner, [](engine::Fields<Spinner>& f) { f.field("speed", &Spinner::speed); })
#define ENGINE_REGISTER_COMPONENT(Class, ...)                                                                               \
  namespace {                                                                                                               \
  [[maybe_unused]] const bool ENGINE_CONCAT(registeredComponent_,                                                           \
                                            __COUNTER__) = ::engine::ComponentRegistry::instance().add<Class>(__VA_ARGS__); \
  }
