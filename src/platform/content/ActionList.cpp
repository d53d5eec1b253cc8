/*
 * Reads, copies, writes and runs lists of component method calls held in scene data. Reading
 * checks each entry against the component registry and keeps only those whose object, component
 * and method are all found. Methods are stored by name, so invoke looks each one up again when it
 * runs.
 */
#include "platform/content/ActionList.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace engine {

void ActionList::invoke() const {
  const auto& registry = ComponentRegistry::instance();
  for (const auto& a : actions) {
    Component* target = a.target.get();
    if (!target) continue;
    const ComponentTypeInfo* info = registry.find(*target);
    const MethodInfo* m = info ? info->findMethod(a.method) : nullptr;
    if (!m) {
      // One missing method is logged and the rest of the list still runs.
      logError(std::string("no method '") + a.method + "' on " + target->type().name);
      continue;
    }
    // The method takes an untyped pointer, so self first turns the Component pointer into one to
    // its own class; the two addresses can differ.
    m->call(info->self(target));
  }
}

void FieldTraits<ActionList>::read(ActionList& v, const Json& j, ReadContext& ctx) {
  // Returns before the clear below, so a value of the wrong kind leaves the old list as it was.
  if (!j.is_array()) return ctx.error(std::string("expected an array of actions, found ") + jsonKindName(j));
  v.actions.clear();
  const auto& registry = ComponentRegistry::instance();
  for (std::size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(ctx, elementLabel(i));
    const Json& a = j[i];
    if (!a.is_object() || !a.contains("target") || !a.contains("component") || !a.contains("method") ||
        !a["component"].is_string() || !a["method"].is_string()) {
      ctx.error("an action is {\"target\": \"@id\", \"component\": \"Type\", \"method\": \"Name\"}");
      // A bad entry is reported and left out while the loop goes on, so one load can show the
      // mistakes of several entries.
      continue;
    }
    bool isNull = false;
    SceneObject* o = readObjectReference(a["target"], ctx, isNull);
    if (!o) continue;
    const std::string typeName = a["component"].get<std::string>();
    const std::string method = a["method"].get<std::string>();
    const ComponentTypeInfo* info = registry.find(typeName);
    if (!info) {
      ctx.error("unknown component type '" + typeName + "'");
      continue;
    }
    Component* target = nullptr;
    // Matches the exact type, not classes derived from it. If the object has several of that type,
    // the last one is taken.
    for (const auto& c : o->components())
      if (&c->type() == info->type) target = c.get();
    if (!target) {
      std::string message = "'";
      message += a["target"].get<std::string>();
      message += "' has no " + typeName;
      ctx.error(std::move(message));
      continue;
    }
    // Checked while loading, so a misspelt name is reported with the content and not when the
    // action first runs.
    if (!info->findMethod(method)) {
      std::string message = typeName;
      message += " has no method '";
      message += method;
      message += "'";
      ctx.error(std::move(message));
      continue;
    }
    v.actions.push_back({Ref<Component>(target), method});
  }
}

// The destination is cleared first, so it must not be the source list itself.
void FieldTraits<ActionList>::copy(ActionList& d, const ActionList& s, const CloneMap& map) {
  d.actions.clear();
  for (const auto& a : s.actions) d.actions.push_back({Ref<Component>(map.mapComponent(a.target.get())), a.method});
}

// An action whose target is gone keeps its place, with a null target, an empty component name and
// its method.
Json FieldTraits<ActionList>::write(const ActionList& v) {
  Json out = Json::array();
  for (const auto& a : v.actions)
    out.push_back({{"target", a.target ? Json(a.target->sceneObject().path()) : Json(nullptr)},
                   {"component", a.target ? a.target->type().name : ""},
                   {"method", a.method}});
  return out;
}

}  // namespace engine
