/*
 * Turns the JSON of one content file into scene objects in two passes that share one reader.
 * buildObject makes an object or a template instance, then applies its settings, id and components
 * and recurses through readChildren, while readComponents queues each attached component in
 * pending_. bindFields then walks that queue and fills in the fields, so it must run after the
 * last buildObject, when ids_ is complete. Along the way current_ points into nodes_, from which
 * objectPath names the object an error is about. Both nodes_ and pending_ point into the parsed
 * JSON, which must outlive the reader's work.
 */
#include "platform/content/TreeReader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/content/JsonText.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// The position of a key here is its slot in ObjectKeys::at. Code reaches slots through objectKey,
// so the order can change freely, but a new key is silently accepted until something reads its
// slot.
constexpr std::array<std::string_view, 10> kObjectKeys{"id",       "name",  "active",     "layer",    "position",
                                                       "rotation", "scale", "components", "children", "template"};
// Keys of a component entry that this reader handles itself: type in readComponents, enabled in
// bindFields.
constexpr std::array<std::string_view, 2> kComponentKeys{"type", "enabled"};

// Where an object key sits in kObjectKeys, worked out by the compiler.
consteval std::size_t objectKey(std::string_view key) {
  const auto at = std::find(kObjectKeys.begin(), kObjectKeys.end(), key);
  // A throw cannot be evaluated at compile time, so a misspelt key stops the build.
  if (at == kObjectKeys.end()) throw "not an object key";
  return static_cast<std::size_t>(at - kObjectKeys.begin());
}

// Levels of an object tree, 1 for an object without children. Only called on trees built within
// the nesting limit.
int treeLevels(const SceneObject& o) {
  int below = 0;
  for (const Transform* child : o.transform().children()) below = std::max(below, treeLevels(child->sceneObject()));
  return 1 + below;
}

// Objects of a tree, its root included.
std::size_t treeObjects(const SceneObject& o) {
  std::size_t count = 1;
  for (const Transform* child : o.transform().children()) count += treeObjects(child->sceneObject());
  return count;
}

}  // namespace

int readLayerNumber(const Json& l, ReadContext& ctx) {
  const bool number = l.is_number() || outOfRangeNumber(l);
  if (!number) {
    ctx.error(std::string("expected a layer number or name, found ") + jsonKindName(l));
    return -1;
  }
  // A number flagged by outOfRangeNumber has no usable double, so it becomes -1 and fails the
  // range check below instead of being reported as the wrong kind.
  const double d = l.is_number() ? l.get<double>() : -1.0;
  // Written as a negated test so that NaN, for which each comparison is false, is refused too. 2.5
  // fails because its floor is 2.
  if (!(d >= 0.0 && d < kLayerCount && std::floor(d) == d)) {
    ctx.error("layer must be 0 to 31, found " + numberText(l));
    return -1;
  }
  return static_cast<int>(d);
}

// Filled in one pass over the object. A null slot means the key is absent or was given twice, so a
// repeated key is skipped by the later steps, and the pointers are good only as long as the JSON
// is.
struct TreeReader::ObjectKeys {
  const Json* at[kObjectKeys.size()] = {};
  bool unknown = false;  // reported after the name is known

  explicit ObjectKeys(const Json& j) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto k = std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key());
      if (k == kObjectKeys.end() || givenTwice(it.value())) unknown = true;
      else at[k - kObjectKeys.begin()] = &it.value();
    }
  }
};

SceneObject* TreeReader::findObject(std::string_view id) {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

SceneObject* TreeReader::findTemplate(std::string_view name) {
  return library_.findTemplate(world_, std::string(name), errors());
}

SceneObject* TreeReader::buildObject(const Json& j, Transform* parent, std::uint32_t parentNode, int depth) {
  // This object has no node yet, so errors up to the push below are reported under its parent's
  // path.
  current_ = parentNode;
  if (!j.is_object()) {
    error(std::string("an object must be a JSON object, found ") + jsonKindName(j));
    return nullptr;
  }
  if (objectsBuilt_ >= kMaxObjectsPerFile) return refuseTooMany();
  const ObjectKeys keys(j);
  const std::string_view name = objectName(keys);
  // An index and not a pointer, because nodes_ may reallocate while the children are added.
  const std::uint32_t node = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({parentNode, name});
  current_ = node;
  if (keys.unknown) reportUnknownKeys(j);

  SceneObject* o = nullptr;
  if (const Json* templateJ = keys.at[objectKey("template")]) {
    o = buildInstance(*templateJ, keys.at[objectKey("name")] != nullptr, name, parent, node, depth);
    // A refused instance takes its whole entry with it: its id, components and children are not
    // read.
    if (!o) return nullptr;
  } else {
    // Only plain objects are counted here; buildInstance adds its own total.
    ++objectsBuilt_;
    o = asTemplate_ && !parent ? &world_.createTemplateObject(std::string(name))
                               : &world_.createObject(std::string(name), parent);
  }

  // For an instance these steps work on top of what the template brought: given settings replace
  // its values, and components and children are added to it.
  readObjectSettings(*o, keys);
  if (const Json* id = keys.at[objectKey("id")]) readId(*o, *id);
  if (const Json* components = keys.at[objectKey("components")]) readComponents(*o, *components, node);
  if (const Json* children = keys.at[objectKey("children")]) readChildren(*o, *children, node, depth);
  // Building the children moved current_ to their nodes.
  current_ = node;
  return o;
}

// The object's name, or its id, or "Object"; a name that is not a string is reported.
std::string_view TreeReader::objectName(const ObjectKeys& keys) {
  // The view returned points into the JSON or at a literal, so PathNode can keep it. A name of the
  // wrong kind gives "Object" even when there is a usable id.
  const Json* idJ = keys.at[objectKey("id")];
  const Json* nameJ = keys.at[objectKey("name")];
  if (nameJ) {
    if (nameJ->is_string()) return nameJ->get_ref<const std::string&>();
    FieldScope s(*this, "name");
    error("expected a string");
  } else if (idJ && idJ->is_string()) {
    return idJ->get_ref<const std::string&>();
  }
  return "Object";
}

// A second walk over the keys, made only when ObjectKeys saw a problem, and after the object has
// its node so that the messages can name it.
void TreeReader::reportUnknownKeys(const Json& j) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (givenTwice(it.value()) || std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
      FieldScope s(*this, it.key());
      error(givenTwice(it.value()) ? "given twice" : "unknown key");
    }
}

// An instance of a template, refused (nullptr) when it would break a limit.
SceneObject* TreeReader::buildInstance(const Json& templateJ, bool named, std::string_view name, Transform* parent,
                                       std::uint32_t node, int depth) {
  FieldScope s(*this, "template");
  if (!templateJ.is_string()) {
    error("expected a template name");
    return nullptr;
  }
  // buildObject makes a template's root with createTemplateObject, which an instance does not go
  // through. Instances further down in a template are allowed.
  if (asTemplate_ && !parent) {
    error("a template's root cannot itself be a template instance");
    return nullptr;
  }
  const std::string& templateName = templateJ.get_ref<const std::string&>();
  SceneObject* prototype = findTemplate(templateName);
  current_ = node;
  if (!prototype) {
    error("no template named '" + templateName + "' (or it is broken)");
    return nullptr;
  }
  // An instance brings its template's levels: the limit holds for the tree it makes here.
  if (const int levels = treeLevels(*prototype); depth - 1 + levels > kMaxObjectDepth) {
    // The instance's root is counted in both depth and levels, hence the minus 1: a template of 4
    // levels placed at depth 3 reaches level 6.
    error("template '" + templateName + "' is " + std::to_string(levels) + " levels deep: here that nests past the limit of " +
          std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  // Counted whole before it is made, so that no instance takes the file past the limit.
  const std::size_t objects = treeObjects(*prototype);
  // Landing exactly on the limit is allowed here because the instance's objects are already in the
  // sum; buildObject tests with >= since its object is still to be added.
  if (objectsBuilt_ + objects > kMaxObjectsPerFile) return refuseTooMany();
  objectsBuilt_ += objects;
  SceneObject* o = &instantiate(*prototype, parent);
  // Without a name key the instance keeps the name instantiate gave it, even though messages call
  // it by its id or "Object".
  if (named) o->setName(std::string(name));
  return o;
}

// On a duplicate the first object keeps the id, and this one is still built but cannot be found by
// it.
void TreeReader::readId(SceneObject& o, const Json& id) {
  FieldScope s(*this, "id");
  if (!id.is_string() || id.get_ref<const std::string&>().empty()) error("expected a non-empty string");
  else if (!ids_.emplace(id.get_ref<const std::string&>(), &o).second)
    error("duplicate id '" + id.get_ref<const std::string&>() + "'");
}

void TreeReader::readChildren(SceneObject& o, const Json& children, std::uint32_t node, int depth) {
  if (!children.is_array()) {
    FieldScope s(*this, "children");
    error("expected an array of objects");
  } else if (!children.empty() && depth >= kMaxObjectDepth) {
    // Loading, cloning and every walk of the hierarchy stay far from the end of the stack.
    FieldScope s(*this, "children");
    error("objects nest deeper than the limit of " + std::to_string(kMaxObjectDepth) + " levels");
  } else {
    for (const auto& child : children) {
      buildObject(child, &o.transform(), node, depth + 1);
      // The flag belongs to the whole reader, so the loops of all enclosing objects stop as well.
      // A child refused for another reason does not stop its siblings.
      if (tooManyObjects_) break;
    }
  }
}

SceneObject* TreeReader::refuseTooMany() {
  if (!tooManyObjects_) error("more than " + std::to_string(kMaxObjectsPerFile) + " objects (template instances included)");
  tooManyObjects_ = true;
  return nullptr;
}

void TreeReader::bindFields() {
  const auto& registry = ComponentRegistry::instance();
  for (const auto& p : pending_) {
    Component* c = p.component.get();
    // The component may have gone since it was queued.
    if (!c) continue;
    const ComponentTypeInfo* info = registry.find(*c);
    current_ = p.node;
    FieldScope s(*this, info->name);
    const Json& j = *p.json;
    if (const auto e = j.find("enabled"); e != j.end()) {
      FieldScope scope(*this, "enabled");
      // This default is what a key given twice ends up applying.
      bool enabled = true;
      if (givenTwice(*e)) error("given twice");
      else FieldTraits<bool>::read(enabled, *e, *this);
      // Set before the other fields are read. Setting the value it already has returns early in
      // setEnabled; a change on an attached component goes to the world's refreshActivation.
      c->setEnabled(enabled);
    }
    readFields(info->self(c), info->fields, j, *this, kComponentKeys);
  }
}

// Follows parents from current_ up to kNoNode, then joins the names in reverse: a "Wheel" whose
// parent is the root "Car" gives "Car/Wheel". With current_ at kNoNode the path is empty.
std::string TreeReader::objectPath() const {
  std::vector<std::string_view> names;
  for (std::uint32_t n = current_; n != kNoNode; n = nodes_[n].parent) names.push_back(nodes_[n].name);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

void TreeReader::readObjectSettings(SceneObject& o, const ObjectKeys& keys) {
  const Json* active = keys.at[objectKey("active")];
  const Json* layer = keys.at[objectKey("layer")];
  const Json* position = keys.at[objectKey("position")];
  const Json* rotation = keys.at[objectKey("rotation")];
  const Json* scale = keys.at[objectKey("scale")];
  if (active) {
    FieldScope s(*this, "active");
    bool on = true;
    FieldTraits<bool>::read(on, *active, *this);
    o.setActive(on);
  }
  if (layer) {
    FieldScope s(*this, "layer");
    const Json& l = *layer;
    if (l.is_string()) {
      const int index = world_.settings().layerByName(l.get_ref<const std::string&>());
      if (index < 0) error("unknown layer '" + l.get_ref<const std::string&>() + "'");
      else o.setLayer(index);
    } else if (const int index = readLayerNumber(l, *this); index >= 0) {
      // On -1 readLayerNumber has already reported the error, and the object keeps its layer.
      o.setLayer(index);
    }
  }
  Transform& t = o.transform();
  if (position) {
    FieldScope s(*this, "position");
    // Starts from the present value, which for an instance comes from its template, so whatever
    // the read leaves unwritten is kept. Rotation and scale do the same.
    Vec3 v = t.localPosition();
    FieldTraits<Vec3>::read(v, *position, *this);
    t.setLocalPosition(v);
  }
  if (rotation) {
    FieldScope s(*this, "rotation");
    Quat q = t.localRotation();
    FieldTraits<Quat>::read(q, *rotation, *this);
    t.setLocalRotation(q);
  }
  if (scale) {
    FieldScope s(*this, "scale");
    Vec3 v = t.localScale();
    FieldTraits<Vec3>::read(v, *scale, *this);
    t.setLocalScale(v);
  }
}

void TreeReader::readComponents(SceneObject& o, const Json& list, std::uint32_t node) {
  FieldScope s(*this, "components");
  if (!list.is_array()) return error("expected an array of components");
  const auto& registry = ComponentRegistry::instance();
  for (std::size_t i = 0; i < list.size(); ++i) {
    FieldScope at(*this, elementLabel(i));
    const Json& c = list[i];
    // For an entry that is not an object, end() stands for "no type", so both cases share the
    // error below. A bad entry is skipped and the rest of the list is still read.
    const auto type = c.is_object() ? c.find("type") : c.end();
    if (type != c.end() && givenTwice(*type)) {
      FieldScope field(*this, "type");
      error("given twice");
      continue;
    }
    if (type == c.end() || !type->is_string()) {
      error("a component is an object with a \"type\" string");
      continue;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const ComponentTypeInfo* info = registry.find(typeName);
    if (!info) {
      error("unknown component type '" + typeName + "'");
      continue;
    }
    Component& component = o.attach(info->create());
    // Keeps the address of the entry inside the JSON, so the document must not be changed or moved
    // before bindFields.
    pending_.push_back({Ref<Component>(&component), &c, node});
  }
}

}  // namespace engine
