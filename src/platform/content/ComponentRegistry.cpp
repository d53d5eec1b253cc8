/*
 * Holds one description per component class, owned in a map by name and pointed to from a map by
 * type. Registration fills both maps; copying and writing then find the description through a
 * component's type and run each field's function on the pointer cast to its own class.
 */
#include "platform/content/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

const MethodInfo* ComponentTypeInfo::findMethod(std::string_view method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

// Created on first use, so static registrations can run in any order across source files.
ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::insert(std::unique_ptr<ComponentTypeInfo> info) {
  // Read first, because the emplace below moves `info` away.
  const ComponentType* type = info->type;
  auto [it, inserted] = byName_.emplace(info->name, std::move(info));
  // Thrown during static registration, this ends the program before main starts.
  if (!inserted) throw std::logic_error("component type registered twice: " + it->first);
  byType_[type] = it->second.get();
  return true;
}

const ComponentTypeInfo* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* ComponentRegistry::find(const ComponentType& type) const {
  auto it = byType_.find(&type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentTypeInfo*> ComponentRegistry::all() const {
  std::vector<const ComponentTypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

void ComponentRegistry::copyFields(Component& dst, const Component& src, const CloneMap& map) const {
  const ComponentTypeInfo* info = find(src);
  if (!info) throw std::logic_error(std::string("component type not registered: ") + src.type().name);
  // `dst` is cast to the class of `src` without a check, so both must be of the same type.
  void* d = info->self(&dst);
  const void* s = info->selfConst(&src);
  for (const auto& f : info->fields) f.copy(d, s, map);
  dst.setEnabled(src.enabled());
}

Json ComponentRegistry::writeFields(const Component& component) const {
  Json out = Json::object();
  const ComponentTypeInfo* info = find(component);
  if (!info) return out;
  const void* self = info->selfConst(&component);
  for (const auto& f : info->fields) out[f.name] = f.write(self);
  return out;
}

}  // namespace engine
