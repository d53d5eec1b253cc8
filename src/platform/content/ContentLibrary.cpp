#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/content/JsonText.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 10> kObjectKeys{"id",    "name",  "active",     "layer",    "position",
                                                      "rotation", "scale", "components", "children", "template"};
constexpr std::array<std::string_view, 2> kComponentKeys{"type", "enabled"};

// Where an object key sits in kObjectKeys, worked out by the compiler.
consteval std::size_t objectKey(std::string_view key) {
  const auto at = std::find(kObjectKeys.begin(), kObjectKeys.end(), key);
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

// A layer given by its number, 0 to 31; -1 after saying what is wrong.
int readLayerNumber(const Json& l, ReadContext& ctx) {
  const bool number = l.is_number() || outOfRangeNumber(l);
  if (!number) {
    ctx.error(std::string("expected a layer number or name, found ") + jsonKindName(l));
    return -1;
  }
  const double d = l.is_number() ? l.get<double>() : -1.0;
  if (!(d >= 0.0 && d < kLayerCount && std::floor(d) == d)) {
    ctx.error("layer must be 0 to 31, found " + numberText(l));
    return -1;
  }
  return static_cast<int>(d);
}

}  // namespace

// Reads one file's object trees into a world: objects and components first, fields after,
// so references may point forwards.
class TreeReader : public ReadContext {
 public:
  static constexpr std::uint32_t kNoNode = UINT32_MAX;

  TreeReader(World& world, const ContentLibrary& library, bool asTemplate)
      : world_(world), library_(library), asTemplate_(asTemplate) {}

  SceneObject* findObject(std::string_view id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  SceneObject* findTemplate(std::string_view name) override {
    return library_.findTemplate(world_, std::string(name), errors());
  }

  // `parent` is the node of the parent object in the file (kNoNode for a root); `depth` counts
  // from 1 for a root.
  SceneObject* buildObject(const Json& j, Transform* parent, std::uint32_t parentNode, int depth) {
    current_ = parentNode;
    if (!j.is_object()) {
      error(std::string("an object must be a JSON object, found ") + jsonKindName(j));
      return nullptr;
    }
    if (objectsBuilt_ >= kMaxObjectsPerFile) return refuseTooMany();
    // Each key is looked up once; unknown keys are reported after the name is known.
    const Json* keys[kObjectKeys.size()] = {};
    bool unknownKeys = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto k = std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key());
      if (k == kObjectKeys.end() || givenTwice(it.value())) unknownKeys = true;
      else keys[k - kObjectKeys.begin()] = &it.value();
    }
    const Json* idJ = keys[objectKey("id")];
    const Json* nameJ = keys[objectKey("name")];
    const Json* templateJ = keys[objectKey("template")];

    std::string_view name = "Object";
    if (nameJ) {
      if (nameJ->is_string()) name = nameJ->get_ref<const std::string&>();
      else {
        FieldScope s(*this, "name");
        error("expected a string");
      }
    } else if (idJ && idJ->is_string()) {
      name = idJ->get_ref<const std::string&>();
    }
    const std::uint32_t node = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({parentNode, name});
    current_ = node;

    if (unknownKeys)
      for (auto it = j.begin(); it != j.end(); ++it)
        if (givenTwice(it.value()) || std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
          FieldScope s(*this, it.key());
          error(givenTwice(it.value()) ? "given twice" : "unknown key");
        }

    SceneObject* o = nullptr;
    if (templateJ) {
      FieldScope s(*this, "template");
      if (!templateJ->is_string()) {
        error("expected a template name");
        return nullptr;
      }
      if (asTemplate_ && !parent) {
        error("a template's root cannot itself be a template instance");
        return nullptr;
      }
      const std::string& templateName = templateJ->get_ref<const std::string&>();
      SceneObject* prototype = findTemplate(templateName);
      current_ = node;
      if (!prototype) {
        error("no template named '" + templateName + "' (or it is broken)");
        return nullptr;
      }
      // An instance brings its template's levels: the limit holds for the tree it makes here.
      if (const int levels = treeLevels(*prototype); depth - 1 + levels > kMaxObjectDepth) {
        error("template '" + templateName + "' is " + std::to_string(levels) + " levels deep: here that nests past the limit of " +
              std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
      }
      // Counted whole before it is made, so that no instance takes the file past the limit.
      const std::size_t objects = treeObjects(*prototype);
      if (objectsBuilt_ + objects > kMaxObjectsPerFile) return refuseTooMany();
      objectsBuilt_ += objects;
      o = &instantiate(*prototype, parent);
      if (nameJ) o->setName(std::string(name));
    } else {
      ++objectsBuilt_;
      o = asTemplate_ && !parent ? &world_.createTemplateObject(std::string(name))
                                 : &world_.createObject(std::string(name), parent);
    }

    readObjectSettings(*o, keys[objectKey("active")], keys[objectKey("layer")], keys[objectKey("position")],
                       keys[objectKey("rotation")], keys[objectKey("scale")]);
    if (idJ) {
      FieldScope s(*this, "id");
      if (!idJ->is_string() || idJ->get_ref<const std::string&>().empty()) error("expected a non-empty string");
      else if (!ids_.emplace(idJ->get_ref<const std::string&>(), o).second)
        error("duplicate id '" + idJ->get_ref<const std::string&>() + "'");
    }
    if (const Json* components = keys[objectKey("components")]) readComponents(*o, *components, node);
    if (const Json* children = keys[objectKey("children")]) {
      if (!children->is_array()) {
        FieldScope s(*this, "children");
        error("expected an array of objects");
      } else if (!children->empty() && depth >= kMaxObjectDepth) {
        // Loading, cloning and every walk of the hierarchy stay far from the end of the stack.
        FieldScope s(*this, "children");
        error("objects nest deeper than the limit of " + std::to_string(kMaxObjectDepth) + " levels");
      } else {
        for (const auto& child : *children) {
          buildObject(child, &o->transform(), node, depth + 1);
          if (tooManyObjects_) break;
        }
      }
    }
    current_ = node;
    return o;
  }

  bool tooManyObjects() const { return tooManyObjects_; }

  // Said once; the rest of the file is not built.
  SceneObject* refuseTooMany() {
    if (!tooManyObjects_) error("more than " + std::to_string(kMaxObjectsPerFile) + " objects (template instances included)");
    tooManyObjects_ = true;
    return nullptr;
  }

  void bindFields() {
    const auto& registry = ComponentRegistry::instance();
    for (const auto& p : pending_) {
      Component* c = p.component.get();
      if (!c) continue;
      const ComponentTypeInfo* info = registry.find(*c);
      current_ = p.node;
      FieldScope s(*this, info->name);
      const Json& j = *p.json;
      if (const auto e = j.find("enabled"); e != j.end()) {
        FieldScope scope(*this, "enabled");
        bool enabled = true;
        if (givenTwice(*e)) error("given twice");
        else FieldTraits<bool>::read(enabled, *e, *this);
        c->setEnabled(enabled);
      }
      readFields(info->self(c), info->fields, j, *this, kComponentKeys);
    }
  }

 private:

  struct Pending {
    Ref<Component> component;
    const Json* json;
    std::uint32_t node;  // of its object, for messages
  };

  // An object of the file as messages name it: its name there ("Object" when it has none) under
  // its parent's. Paths are put together only for an error.
  struct PathNode {
    std::uint32_t parent;
    std::string_view name;
  };

  std::string objectPath() const override {
    std::vector<std::string_view> names;
    for (std::uint32_t n = current_; n != kNoNode; n = nodes_[n].parent) names.push_back(nodes_[n].name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    return path;
  }

  void readObjectSettings(SceneObject& o, const Json* active, const Json* layer, const Json* position, const Json* rotation,
                          const Json* scale) {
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
        o.setLayer(index);
      }
    }
    Transform& t = o.transform();
    if (position) {
      FieldScope s(*this, "position");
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

  void readComponents(SceneObject& o, const Json& list, std::uint32_t node) {
    FieldScope s(*this, "components");
    if (!list.is_array()) return error("expected an array of components");
    const auto& registry = ComponentRegistry::instance();
    for (std::size_t i = 0; i < list.size(); ++i) {
      FieldScope at(*this, elementLabel(i));
      const Json& c = list[i];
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
      pending_.push_back({Ref<Component>(&component), &c, node});
    }
  }

  World& world_;
  const ContentLibrary& library_;
  bool asTemplate_;
  // Looked up by the string views of references.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SceneObject*, IdHash, std::equal_to<>> ids_;
  std::vector<Pending> pending_;
  std::vector<PathNode> nodes_;
  std::uint32_t current_ = kNoNode;
  std::size_t objectsBuilt_ = 0;  // by this file, template instances whole; not the templates' prototypes
  bool tooManyObjects_ = false;
};

// ---- loading files ---------------------------------------------------------------------------

std::shared_ptr<ContentLibrary> ContentLibrary::load(const std::filesystem::path& directory) {
  auto lib = std::make_shared<ContentLibrary>();
  std::vector<ContentError> errors;
  namespace fs = std::filesystem;

  // `name` is the file's path inside the content folder, as the content hash takes it.
  auto readInto = [&](const fs::path& p, const std::string& name, File& f) {
    f.path = p.string();
    std::string whyNot;
    const std::optional<std::string> text = readTextFile(p, kMaxContentFileBytes, &whyNot);
    if (!text) {
      errors.push_back({f.path, "", "", "cannot read the file: " + whyNot});
      return false;
    }
    lib->hashFile(name, *text);
    return parseContentJson(f.path, *text, f.json, errors);
  };

  const fs::path project = directory / "project.json";
  const bool projectOk = readInto(project, "project.json", lib->projectFile_);

  auto readFolder = [&](const std::string& folderName, std::map<std::string, File>& into, std::vector<std::string>* unreadable) {
    const fs::path folder = directory / folderName;
    const auto folderError = [&](const std::string& what) { errors.push_back({folder.string(), "", "", what}); };
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) return;  // a project without templates, say
    if (ec) return folderError("cannot read the folder: " + ec.message());
    if (!fs::is_directory(status)) return folderError("expected a folder of .json files");
    std::vector<fs::path> files;
    // Anything named *.json is content: one that is not a regular file is refused when read.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".json" || it->path().filename() == ".json") files.push_back(it->path());
    if (ec) return folderError("cannot read the folder: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      if (p.stem() == ".json" || p.stem().empty()) {
        errors.push_back({p.string(), "", "", "a content file needs a name before '.json'"});
        continue;
      }
      File f;
      if (readInto(p, folderName + "/" + p.filename().string(), f)) into.emplace(p.stem().string(), std::move(f));
      else if (unreadable) unreadable->push_back(p.stem().string());
    }
  };
  readFolder("scenes", lib->scenes_, &lib->unreadableScenes_);
  readFolder("templates", lib->templates_, nullptr);

  if (projectOk) lib->readProject(errors);
  if (!errors.empty()) throw ContentErrors(std::move(errors));
  return lib;
}

std::shared_ptr<ContentLibrary> ContentLibrary::fromText(const std::string& projectJson,
                                                         const std::map<std::string, std::string>& scenes,
                                                         const std::map<std::string, std::string>& templates) {
  auto lib = std::make_shared<ContentLibrary>();
  std::vector<ContentError> errors;
  lib->projectFile_.path = "project.json";
  lib->hashFile(lib->projectFile_.path, projectJson);
  const bool projectOk = parseContentJson("project.json", projectJson, lib->projectFile_.json, errors);
  for (const auto& [name, text] : scenes) {
    File f{"scenes/" + name + ".json", {}};
    lib->hashFile(f.path, text);
    if (parseContentJson(f.path, text, f.json, errors)) lib->scenes_.emplace(name, std::move(f));
    else lib->unreadableScenes_.push_back(name);
  }
  for (const auto& [name, text] : templates) {
    File f{"templates/" + name + ".json", {}};
    lib->hashFile(f.path, text);
    if (parseContentJson(f.path, text, f.json, errors)) lib->templates_.emplace(name, std::move(f));
  }
  if (projectOk) lib->readProject(errors);
  if (!errors.empty()) throw ContentErrors(std::move(errors));
  return lib;
}

namespace {
std::string stepOutOfRange(const Json& value) {
  return "must be " + floatText(kMinStep) + " to " + floatText(kMaxStep) + " seconds, found " + numberText(value);
}
}  // namespace

void ContentLibrary::hashFile(std::string_view name, std::string_view text) {
  // 64-bit FNV-1a byte by byte over the name, its length and the bytes, so no two files run
  // together and every byte changes all the bits after it.
  auto mix = [this](std::string_view bytes) {
    for (const char c : bytes) contentHash_ = (contentHash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  const std::string_view separator("\0", 1);
  mix(name);
  mix(separator);
  mix(std::to_string(text.size()));
  mix(separator);
  mix(text);
}

void ContentLibrary::readProject(std::vector<ContentError>& errors) {
  struct ProjectContext : ReadContext {
    SceneObject* findObject(std::string_view) override { return nullptr; }
    SceneObject* findTemplate(std::string_view) override { return nullptr; }
  } ctx;
  ctx.setFile(projectFile_.path);
  const Json& j = projectFile_.json;
  if (!j.is_object()) {
    ctx.error("the project file must be a JSON object");
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return;
  }
  ProjectSettings p;
  for (const auto& [key, value] : j.items()) {
    FieldScope s(ctx, key);
    if (givenTwice(value)) {
      ctx.error("given twice");
    } else if (key == "startScene") {
      FieldTraits<std::string>::read(p.startScene, value, ctx);
    } else if (key == "fixedStep" || key == "maximumStep") {
      float v = 0.0f;
      const std::size_t before = ctx.errors().size();
      FieldTraits<float>::read(v, value, ctx);
      if (ctx.errors().size() != before) continue;
      if (!(v > 0.0f)) ctx.error("must be greater than 0");
      else if (v < kMinStep || v > kMaxStep) ctx.error(stepOutOfRange(value));
      else (key == "fixedStep" ? p.fixedStep : p.maximumStep) = v;    } else if (key == "referenceResolution") {
      FieldTraits<Vec2>::read(p.referenceResolution, value, ctx);
      if (!(p.referenceResolution.x > 0 && p.referenceResolution.y > 0)) ctx.error("must be positive");
    } else if (key == "font") {
      FieldTraits<std::string>::read(p.font, value, ctx);
    } else if (key == "layers") {
      if (!value.is_object()) {
        ctx.error("expected an object mapping layer numbers to names");
        continue;
      }
      for (const auto& [number, name] : value.items()) {
        FieldScope l(ctx, number);
        if (givenTwice(name)) {
          ctx.error("given twice");
          continue;
        }
        int n = -1;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (ec != std::errc{} || end != number.data() + number.size() || n < 0 || n >= kLayerCount) {
          ctx.error("layer numbers are 0 to 31, found '" + number + "'");
          continue;
        }
        FieldTraits<std::string>::read(p.layerNames[static_cast<std::size_t>(n)], name, ctx);
      }
      // A name stands for one layer, or references to it would pick one silently.
      for (int a = 0; a < kLayerCount; ++a)
        for (int b = a + 1; b < kLayerCount; ++b)
          if (!p.layerNames[static_cast<std::size_t>(a)].empty() &&
              p.layerNames[static_cast<std::size_t>(a)] == p.layerNames[static_cast<std::size_t>(b)]) {
            FieldScope l(ctx, std::to_string(b));
            ctx.error("layer name '" + p.layerNames[static_cast<std::size_t>(b)] + "' is already layer " + std::to_string(a));
          }
    } else if (key == "ignoreCollisions") {
      if (!value.is_array()) ctx.error("expected an array of layer pairs");
    } else {
      ctx.error("unknown key");
    }
  }
  // Collision pairs may name layers, so they are read after the names.
  if (j.contains("ignoreCollisions") && j["ignoreCollisions"].is_array()) {
    FieldScope s(ctx, "ignoreCollisions");
    const Json& list = j["ignoreCollisions"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& pair = list[i];
      FieldScope at(ctx, elementLabel(i));
      if (!pair.is_array() || pair.size() != 2) {
        ctx.error("expected [layer, layer]");
        continue;
      }
      int layers[2] = {-1, -1};
      for (int k = 0; k < 2; ++k) {
        const Json& l = pair[static_cast<std::size_t>(k)];
        if (l.is_string()) {
          layers[k] = p.layerByName(l.get_ref<const std::string&>());
          if (layers[k] < 0) ctx.error("unknown layer \"" + l.get_ref<const std::string&>() + "\"");
        } else {
          layers[k] = readLayerNumber(l, ctx);
        }
      }
      if (layers[0] >= 0 && layers[0] < kLayerCount && layers[1] >= 0 && layers[1] < kLayerCount)
        p.setLayersCollide(layers[0], layers[1], false);
    }
  }
  if (p.startScene.empty()) ctx.error("startScene is missing");
  else if (!scenes_.count(p.startScene) &&
           std::find(unreadableScenes_.begin(), unreadableScenes_.end(), p.startScene) == unreadableScenes_.end())
    ctx.error("startScene '" + p.startScene + "' has no scene file");
  project_ = p;
  errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
}

std::vector<std::string> ContentLibrary::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& [n, f] : scenes_) out.push_back(n);
  return out;
}

std::vector<std::string> ContentLibrary::templateNames() const {
  std::vector<std::string> out;
  for (const auto& [n, f] : templates_) out.push_back(n);
  return out;
}

// ---- building --------------------------------------------------------------------------------

SceneObject* ContentLibrary::findTemplate(World& world, const std::string& name, std::vector<ContentError>& errors) const {
  if (prototypesWorld_ != &world) {
    prototypes_.clear();
    prototypesWorld_ = &world;
  }
  if (auto it = prototypes_.find(name); it != prototypes_.end())
    if (SceneObject* o = it->second.get()) return o;
  auto file = templates_.find(name);
  if (file == templates_.end()) return nullptr;
  if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
    std::string cycle;
    for (auto it = std::find(building_.begin(), building_.end(), name); it != building_.end(); ++it) cycle += *it + " -> ";
    errors.push_back({file->second.path, "", "template", "template cycle: " + cycle + name});
    return nullptr;
  }
  building_.push_back(name);
  TreeReader reader(world, *this, true);
  reader.setFile(file->second.path);
  SceneObject* root = nullptr;
  {
    World::DeferredCreation deferred(world);
    root = reader.buildObject(file->second.json, nullptr, TreeReader::kNoNode, 1);
    reader.bindFields();
    if (!reader.errors().empty()) {
      deferred.cancel();
      if (root) world.destroyImmediate(*root);
      root = nullptr;
    }
  }
  building_.pop_back();
  errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
  if (root) prototypes_[name] = root;
  return root;
}

SceneObject& ContentLibrary::templateRoot(World& world, const std::string& name) const {
  std::vector<ContentError> errors;
  SceneObject* root = findTemplate(world, name, errors);
  if (!root) {
    if (errors.empty()) errors.push_back({"templates/" + name + ".json", "", "", "no such template"});
    throw ContentErrors(std::move(errors));
  }
  return *root;
}

namespace {
// Builds a scene file's objects; on success with runSteps the scene's steps run.
std::vector<ContentError> buildSceneFile(World& world, const ContentLibrary& lib, const std::string& path, const Json& json,
                                         bool runSteps, TreeReader& reader) {
  reader.setFile(path);
  std::vector<Ref<SceneObject>> roots;
  {
    World::DeferredCreation deferred(world);
    if (json.is_object())
      for (const auto& [key, value] : json.items())
        if (key != "objects" || givenTwice(value)) {
          FieldScope s(reader, key);
          reader.error(givenTwice(value) ? "given twice" : "unknown key");
        }
    const Json* objects = json.is_object() && json.contains("objects") ? &json["objects"] : nullptr;
    if (!objects || !objects->is_array()) {
      if (!objects || !givenTwice(*objects)) reader.error("a scene file is {\"objects\": [...]}");
    } else {
      for (const auto& o : *objects) {
        roots.emplace_back(reader.buildObject(o, nullptr, TreeReader::kNoNode, 1));
        if (reader.tooManyObjects()) break;
      }
      reader.bindFields();
    }
    if (!runSteps || !reader.errors().empty()) {
      deferred.cancel();
      for (auto& r : roots)
        if (SceneObject* o = r.get()) world.destroyImmediate(*o);
    }
  }
  (void)lib;
  return reader.errors();
}
}  // namespace

void ContentLibrary::buildScene(World& world, const std::string& name) const {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw ContentErrors({{"scenes/" + name + ".json", "", "", "no scene named '" + name + "'"}});
  TreeReader reader(world, *this, false);
  auto errors = buildSceneFile(world, *this, it->second.path, it->second.json, true, reader);
  if (!errors.empty()) throw ContentErrors(std::move(errors));
}

void ContentLibrary::install(World& world) {
  world.applySettings(project_);
  prototypes_.clear();
  prototypesWorld_ = &world;
  world.setSceneLoader([this](World& w, const std::string& name) { buildScene(w, name); });
}

std::vector<ContentError> ContentLibrary::validate() const {
  std::vector<ContentError> all;
  std::unordered_set<std::string> seen;  // a template's errors come again with each file using it
  auto addUnique = [&](const std::vector<ContentError>& errors) {
    for (const auto& e : errors)
      if (seen.insert(e.format()).second) all.push_back(e);
  };
  for (const auto& [name, file] : templates_) {
    World scratch;
    scratch.applySettings(project_);
    std::vector<ContentError> errors;
    findTemplate(scratch, name, errors);
    prototypes_.clear();
    prototypesWorld_ = nullptr;
    addUnique(errors);
  }
  for (const auto& [name, file] : scenes_) {
    World scratch;
    scratch.applySettings(project_);
    TreeReader reader(scratch, *this, false);
    addUnique(buildSceneFile(scratch, *this, file.path, file.json, false, reader));
    prototypes_.clear();
    prototypesWorld_ = nullptr;
  }
  return all;
}

}  // namespace engine
