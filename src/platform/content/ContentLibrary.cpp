#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"

namespace engine {

std::string describeOffset(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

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

bool parseText(const std::string& path, const std::string& text, Json& out, std::vector<ContentError>& errors) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    const auto colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    errors.push_back({path, "", "", "malformed JSON at " + describeOffset(text, at) + ": " + what});
    return false;
  }
}

}  // namespace

// Reads one file's object trees into a world: objects and components first, fields after,
// so references may point forwards.
class TreeReader : public ReadContext {
 public:
  TreeReader(World& world, const ContentLibrary& library, bool asTemplate)
      : world_(world), library_(library), asTemplate_(asTemplate) {}

  SceneObject* findObject(std::string_view id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  SceneObject* findTemplate(std::string_view name) override {
    return library_.findTemplate(world_, std::string(name), errors());
  }

  SceneObject* buildObject(const Json& j, Transform* parent, const std::string& parentPath) {
    setObjectPath(parentPath);
    if (!j.is_object()) {
      error(std::string("an object must be a JSON object, found ") + jsonKindName(j));
      return nullptr;
    }
    // Each key is looked up once; unknown keys are reported after the name is known.
    const Json* keys[kObjectKeys.size()] = {};
    bool unknownKeys = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto k = std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key());
      if (k == kObjectKeys.end()) unknownKeys = true;
      else keys[k - kObjectKeys.begin()] = &it.value();
    }
    const Json* idJ = keys[objectKey("id")];
    const Json* nameJ = keys[objectKey("name")];
    const Json* templateJ = keys[objectKey("template")];

    std::string name = "Object";
    if (nameJ) {
      if (nameJ->is_string()) name = nameJ->get_ref<const std::string&>();
      else {
        FieldScope s(*this, "name");
        error("expected a string");
      }
    } else if (idJ && idJ->is_string()) {
      name = idJ->get_ref<const std::string&>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    setObjectPath(path);

    if (unknownKeys)
      for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
          FieldScope s(*this, it.key());
          error("unknown key");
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
      setObjectPath(path);
      if (!prototype) {
        error("no template named '" + templateName + "' (or it is broken)");
        return nullptr;
      }
      o = &instantiate(*prototype, parent);
      if (nameJ) o->setName(name);
    } else {
      o = asTemplate_ && !parent ? &world_.createTemplateObject(name) : &world_.createObject(name, parent);
    }

    readObjectSettings(*o, keys[objectKey("active")], keys[objectKey("layer")], keys[objectKey("position")],
                       keys[objectKey("rotation")], keys[objectKey("scale")]);
    if (idJ) {
      FieldScope s(*this, "id");
      if (!idJ->is_string() || idJ->get_ref<const std::string&>().empty()) error("expected a non-empty string");
      else if (!ids_.emplace(idJ->get_ref<const std::string&>(), o).second)
        error("duplicate id '" + idJ->get_ref<const std::string&>() + "'");
    }
    if (const Json* components = keys[objectKey("components")]) readComponents(*o, *components, path);
    if (const Json* children = keys[objectKey("children")]) {
      if (!children->is_array()) {
        FieldScope s(*this, "children");
        error("expected an array of objects");
      } else {
        for (const auto& child : *children) buildObject(child, &o->transform(), path);
      }
    }
    setObjectPath(path);
    return o;
  }

  void bindFields() {
    const auto& registry = ComponentRegistry::instance();
    for (const auto& p : pending_) {
      Component* c = p.component.get();
      if (!c) continue;
      const ComponentTypeInfo* info = registry.find(*c);
      setObjectPath(p.objectPath);
      FieldScope s(*this, info->name);
      const Json& j = *p.json;
      if (const auto e = j.find("enabled"); e != j.end()) {
        FieldScope scope(*this, "enabled");
        bool enabled = true;
        FieldTraits<bool>::read(enabled, *e, *this);
        c->setEnabled(enabled);
      }
      readFields(info->self(c), info->fields, j, *this, kComponentKeys);
    }
  }

 private:
  struct Pending {
    Ref<Component> component;
    const Json* json;
    std::string objectPath;
  };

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
      } else {
        int index = 0;
        FieldTraits<int>::read(index, l, *this);
        if (index < 0 || index >= kLayerCount) error("layer must be 0 to 31");
        else o.setLayer(index);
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

  void readComponents(SceneObject& o, const Json& list, const std::string& path) {
    FieldScope s(*this, "components");
    if (!list.is_array()) return error("expected an array of components");
    const auto& registry = ComponentRegistry::instance();
    for (std::size_t i = 0; i < list.size(); ++i) {
      FieldScope at(*this, elementLabel(i));
      const Json& c = list[i];
      const auto type = c.is_object() ? c.find("type") : c.end();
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
      pending_.push_back({Ref<Component>(&component), &c, path});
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
};

// ---- loading files ---------------------------------------------------------------------------

std::shared_ptr<ContentLibrary> ContentLibrary::load(const std::filesystem::path& directory) {
  auto lib = std::make_shared<ContentLibrary>();
  std::vector<ContentError> errors;
  namespace fs = std::filesystem;

  auto readInto = [&](const fs::path& p, File& f) {
    f.path = p.string();
    const std::optional<std::string> text = readTextFile(p);
    if (!text) {
      errors.push_back({f.path, "", "", "cannot read the file"});
      return false;
    }
    return parseText(f.path, *text, f.json, errors);
  };

  const fs::path project = directory / "project.json";
  const bool projectOk = readInto(project, lib->projectFile_);

  auto readFolder = [&](const fs::path& folder, std::map<std::string, File>& into, std::vector<std::string>* unreadable) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      File f;
      if (readInto(p, f)) into.emplace(p.stem().string(), std::move(f));
      else if (unreadable) unreadable->push_back(p.stem().string());
    }
  };
  readFolder(directory / "scenes", lib->scenes_, &lib->unreadableScenes_);
  readFolder(directory / "templates", lib->templates_, nullptr);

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
  const bool projectOk = parseText("project.json", projectJson, lib->projectFile_.json, errors);
  for (const auto& [name, text] : scenes) {
    File f{"scenes/" + name + ".json", {}};
    if (parseText(f.path, text, f.json, errors)) lib->scenes_.emplace(name, std::move(f));
    else lib->unreadableScenes_.push_back(name);
  }
  for (const auto& [name, text] : templates) {
    File f{"templates/" + name + ".json", {}};
    if (parseText(f.path, text, f.json, errors)) lib->templates_.emplace(name, std::move(f));
  }
  if (projectOk) lib->readProject(errors);
  if (!errors.empty()) throw ContentErrors(std::move(errors));
  return lib;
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
    if (key == "startScene") {
      FieldTraits<std::string>::read(p.startScene, value, ctx);
    } else if (key == "fixedStep" || key == "maximumStep") {
      float v = 0.0f;
      FieldTraits<float>::read(v, value, ctx);
      if (!(v > 0.0f)) ctx.error("must be greater than 0");
      else (key == "fixedStep" ? p.fixedStep : p.maximumStep) = v;
    } else if (key == "referenceResolution") {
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
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0' || n < 0 || n >= kLayerCount) {
          ctx.error("layer numbers are 0 to 31");
          continue;
        }
        FieldTraits<std::string>::read(p.layerNames[static_cast<std::size_t>(n)], name, ctx);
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
        if (l.is_string()) layers[k] = p.layerByName(l.get<std::string>());
        else if (l.is_number_integer()) layers[k] = l.get<int>();
        if (layers[k] < 0 || layers[k] >= kLayerCount) ctx.error("unknown layer " + l.dump());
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
    root = reader.buildObject(file->second.json, nullptr, "");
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
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
      reader.error("a scene file is {\"objects\": [...]}");
    } else {
      for (const auto& [key, value] : json.items())
        if (key != "objects") {
          FieldScope s(reader, key);
          reader.error("unknown key");
        }
      for (const auto& o : json["objects"]) roots.emplace_back(reader.buildObject(o, nullptr, ""));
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
  auto addUnique = [&all](const std::vector<ContentError>& errors) {
    for (const auto& e : errors) {
      const bool seen = std::any_of(all.begin(), all.end(), [&](const ContentError& a) { return a.format() == e.format(); });
      if (!seen) all.push_back(e);
    }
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
