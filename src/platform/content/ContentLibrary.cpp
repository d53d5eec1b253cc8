/*
 * Loads a project file and folders of scene and template JSON, then builds those files into
 * objects of a World. Loading gathers problems from the files into one list and throws at the end;
 * the project settings are read last because the start scene is checked against the scenes already
 * found. Building goes through a TreeReader inside a World::DeferredCreation, and a file with
 * errors has its objects destroyed again. Built templates are kept in prototypes_ for one world at
 * a time, while building_ holds the names under construction; const methods change both.
 */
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
#include "platform/content/TreeReader.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"

namespace engine {

// ---- loading files ---------------------------------------------------------------------------

std::shared_ptr<ContentLibrary> ContentLibrary::load(const std::filesystem::path& directory) {
  auto lib = std::make_shared<ContentLibrary>();
  std::vector<ContentError> errors;
  // Problems are collected rather than thrown here, so one run reports those of the project file
  // and both folders together.
  const bool projectOk = lib->readFile(directory / "project.json", "project.json", lib->projectFile_, errors);
  // Scenes come before readProject, which looks up startScene among them. Only scenes record
  // unreadable names, since nothing here looks a template up by name during loading.
  lib->readFolder(directory, "scenes", lib->scenes_, &lib->unreadableScenes_, errors);
  lib->readFolder(directory, "templates", lib->templates_, nullptr, errors);
  // Skipped when the project file could not be read or parsed, as its settings would only add
  // follow-on errors.
  if (projectOk) lib->readProject(errors);
  if (!errors.empty()) throw ContentErrors(std::move(errors));
  return lib;
}

// Returns true only when the file was both read and parsed. The path is stored first because error
// messages take it from the File, while the hash takes the shorter name inside the content folder,
// so moving the folder does not change it.
bool ContentLibrary::readFile(const std::filesystem::path& p, const std::string& name, File& f,
                              std::vector<ContentError>& errors) {
  f.path = p.string();
  std::string whyNot;
  const std::optional<std::string> text = readTextFile(p, kMaxContentFileBytes, &whyNot);
  if (!text) {
    errors.push_back({f.path, "", "", "cannot read the file: " + whyNot});
    return false;
  }
  hashFile(name, *text);
  return parseContentJson(f.path, *text, f.json, errors);
}

// Lists the folder first and reads afterwards, so a listing that fails halfway adds one folder
// error and no files.
void ContentLibrary::readFolder(const std::filesystem::path& directory, const std::string& folderName,
                                std::map<std::string, File>& into, std::vector<std::string>* unreadable,
                                std::vector<ContentError>& errors) {
  namespace fs = std::filesystem;
  const fs::path folder = directory / folderName;
  const auto folderError = [&](const std::string& what) { errors.push_back({folder.string(), "", "", what}); };
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // Tested before ec, because status may set ec for a missing path as well, and a missing folder
  // is allowed.
  if (status.type() == fs::file_type::not_found) return;  // a project without templates, say
  if (ec) return folderError("cannot read the folder: " + ec.message());
  if (!fs::is_directory(status)) return folderError("expected a folder of .json files");
  std::vector<fs::path> files;
  // Anything named *.json is content: one that is not a regular file is refused when read.
  fs::directory_iterator it(folder, ec);
  // A file called just ".json" has an empty extension, since a leading dot belongs to the stem. It
  // is matched by its filename so that the loop below can refuse it instead of passing over it.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json" || it->path().filename() == ".json") files.push_back(it->path());
  if (ec) return folderError("cannot read the folder: " + ec.message());
  // The directory iterator promises no order. Sorting keeps the hash, which depends on the order
  // of files, and the error list the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    if (p.stem() == ".json" || p.stem().empty()) {
      errors.push_back({p.string(), "", "", "a content file needs a name before '.json'"});
      continue;
    }
    File f;
    // The map key is the file name without its extension: scenes/Town.json is stored as "Town" and
    // hashed as "scenes/Town.json".
    if (readFile(p, folderName + "/" + p.filename().string(), f, errors)) into.emplace(p.stem().string(), std::move(f));
    else if (unreadable) unreadable->push_back(p.stem().string());
  }
}

// Follows the same steps as load without touching the disk. The made-up paths serve both as the
// names in messages and as the names in the hash.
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

// Settings hold no object references, so both lookups answer null and a reference read through
// this context would be reported as not found.
struct ProjectContext : ReadContext {
  SceneObject* findObject(std::string_view) override { return nullptr; }
  SceneObject* findTemplate(std::string_view) override { return nullptr; }
};

std::string stepOutOfRange(const Json& value) {
  return "must be " + floatText(kMinStep) + " to " + floatText(kMaxStep) + " seconds, found " + numberText(value);
}

// fixedStep or maximumStep, left as it was when refused.
void readStep(float& step, const Json& value, ReadContext& ctx) {
  float v = 0.0f;
  // The float reader reports failure only through the error list, so a grown list means v was not
  // read. Returning then avoids a second complaint about the 0 still in v.
  const std::size_t before = ctx.errors().size();
  FieldTraits<float>::read(v, value, ctx);
  if (ctx.errors().size() != before) return;
  if (!(v > 0.0f)) ctx.error("must be greater than 0");
  else if (v < kMinStep || v > kMaxStep) ctx.error(stepOutOfRange(value));
  else step = v;
}

// Fills p.layerNames from keys that are numbers in text form. A bad entry is reported and passed
// over, so the remaining entries are still checked.
void readLayerNames(const Json& value, ProjectSettings& p, ReadContext& ctx) {
  if (!value.is_object()) return ctx.error("expected an object mapping layer numbers to names");
  for (const auto& [number, name] : value.items()) {
    FieldScope l(ctx, number);
    if (givenTwice(name)) {
      ctx.error("given twice");
      continue;
    }
    int n = -1;
    // from_chars stops at the first character it cannot use, so end must reach the end of the key:
    // "3x" parses as 3 but is refused. An empty key fails through ec, and "-1" parses but falls to
    // the range test before n is used as an index.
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
        // Reported at the higher number: if layers 3 and 7 are both "Road", the error stands under
        // 7 and names layer 3. Unnamed layers are left out of the comparison.
        FieldScope l(ctx, std::to_string(b));
        ctx.error("layer name '" + p.layerNames[static_cast<std::size_t>(b)] + "' is already layer " + std::to_string(a));
      }
}

// One key of the project file; the collision pairs are only checked for their shape here.
void readProjectKey(const std::string& key, const Json& value, ProjectSettings& p, ReadContext& ctx) {
  FieldScope s(ctx, key);
  // Comes before the key tests, because a repeated key carries a marker instead of a usable value.
  if (givenTwice(value)) {
    ctx.error("given twice");
  } else if (key == "startScene") {
    FieldTraits<std::string>::read(p.startScene, value, ctx);
  } else if (key == "fixedStep" || key == "maximumStep") {
    readStep(key == "fixedStep" ? p.fixedStep : p.maximumStep, value, ctx);
  } else if (key == "referenceResolution") {
    FieldTraits<Vec2>::read(p.referenceResolution, value, ctx);
    if (!(p.referenceResolution.x > 0 && p.referenceResolution.y > 0)) ctx.error("must be positive");
  } else if (key == "font") {
    FieldTraits<std::string>::read(p.font, value, ctx);
  } else if (key == "layers") {
    readLayerNames(value, p, ctx);
  } else if (key == "ignoreCollisions") {
    if (!value.is_array()) ctx.error("expected an array of layer pairs");
  } else {
    ctx.error("unknown key");
  }
}

// Collision pairs may name layers, so they are read after the names.
void readIgnoredCollisions(const Json& list, ProjectSettings& p, ReadContext& ctx) {
  FieldScope s(ctx, "ignoreCollisions");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& pair = list[i];
    FieldScope at(ctx, elementLabel(i));
    if (!pair.is_array() || pair.size() != 2) {
      ctx.error("expected [layer, layer]");
      continue;
    }
    // -1 marks an entry that could not be resolved. Both entries are read even if the first fails,
    // so both mistakes are reported, and the range test below keeps such a pair away from
    // setLayersCollide.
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

}  // namespace

// Continues one running hash, so the order of calls counts: the project file, then scenes, then
// templates. A file "a" holding "bc" adds the bytes a, 0, '2', 0, b, c.
void ContentLibrary::hashFile(std::string_view name, std::string_view text) {
  // 64-bit FNV-1a byte by byte over the name, its length and the bytes, so no two files run
  // together and every byte changes all the bits after it.
  auto mix = [this](std::string_view bytes) {
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed,
    // changing the high bits and making the hash differ between platforms.
    for (const char c : bytes) contentHash_ = (contentHash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  // The length is given explicitly, since a view made from the literal alone would end at the null
  // character and be empty.
  const std::string_view separator("\0", 1);
  mix(name);
  mix(separator);
  mix(std::to_string(text.size()));
  mix(separator);
  mix(text);
}

// Needs scenes_ and unreadableScenes_ filled beforehand. Errors gather in the context, which knows
// the file and key, and are appended to the caller's list at the end.
void ContentLibrary::readProject(std::vector<ContentError>& errors) {
  ProjectContext ctx;
  ctx.setFile(projectFile_.path);
  const Json& j = projectFile_.json;
  if (!j.is_object()) {
    ctx.error("the project file must be a JSON object");
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return;
  }
  ProjectSettings p;
  for (const auto& [key, value] : j.items()) readProjectKey(key, value, p, ctx);
  // A value that is no array was already reported by readProjectKey, so it is passed over silently
  // here.
  if (j.contains("ignoreCollisions") && j["ignoreCollisions"].is_array()) readIgnoredCollisions(j["ignoreCollisions"], p, ctx);
  // A start scene whose file exists but failed to load already has its own error, so it is not
  // also called missing.
  if (p.startScene.empty()) ctx.error("startScene is missing");
  else if (!scenes_.count(p.startScene) &&
           std::find(unreadableScenes_.begin(), unreadableScenes_.end(), p.startScene) == unreadableScenes_.end())
    ctx.error("startScene '" + p.startScene + "' has no scene file");
  // Stored even after errors; load and fromText then throw, so half-read settings do not leave
  // them.
  project_ = p;
  errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
}

// Names come out in the map's sorted order, as they do for templates below.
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
  // Prototypes belong to one world, so being asked for another drops them all. A null result with
  // no new error means there is no such template; a broken or cyclic one adds its errors.
  if (prototypesWorld_ != &world) {
    prototypes_.clear();
    prototypesWorld_ = &world;
  }
  // The reference yields null once the prototype has been destroyed in its world, and the template
  // is then built afresh.
  if (auto it = prototypes_.find(name); it != prototypes_.end())
    if (SceneObject* o = it->second.get()) return o;
  auto file = templates_.find(name);
  if (file == templates_.end()) return nullptr;
  // Building a template can lead back here for the templates it uses, so a name still on the stack
  // means it contains itself. With A, B, C being built and B asked for again, the message reads "B
  // -> C -> B", leaving out A, which only leads into the cycle.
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
    // An "@id" may name an object further down the file, so fields are bound once the whole tree
    // stands.
    reader.bindFields();
    if (!reader.errors().empty()) {
      // Must happen while the deferral is still open, so that it is cancelled before its scope
      // ends and the partly built tree is removed within it.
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
    // An empty list here means the name was not found, the one failure findTemplate leaves for its
    // caller to report.
    if (errors.empty()) errors.push_back({"templates/" + name + ".json", "", "", "no such template"});
    throw ContentErrors(std::move(errors));
  }
  return *root;
}

namespace {
// Builds a scene file's objects; on success with runSteps the scene's steps run.
std::vector<ContentError> buildSceneFile(World& world, const ContentLibrary& lib, const std::string& path, const Json& json,
                                         bool runSteps, TreeReader& reader) {
  // With runSteps false the objects are built only to find errors and are removed again even when
  // there are none.
  reader.setFile(path);
  // Held as references because an entry can be null, when no object came of it, or may be gone by
  // the time of the clean-up.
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
      // An "objects" key given twice was already reported by the loop above, so it gets no second
      // message.
      if (!objects || !givenTwice(*objects)) reader.error("a scene file is {\"objects\": [...]}");
    } else {
      for (const auto& o : *objects) {
        roots.emplace_back(reader.buildObject(o, nullptr, TreeReader::kNoNode, 1));
        // Stops at the object limit instead of going through the rest of a huge file.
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

// Any prototypes from an earlier world are dropped. The loader holds a plain pointer to this
// library, so the library must outlive the world's use of it.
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
  // Templates are built in their own right as well, so one that no scene uses is still checked.
  for (const auto& [name, file] : templates_) {
    World scratch;
    scratch.applySettings(project_);
    std::vector<ContentError> errors;
    findTemplate(scratch, name, errors);
    // Cleared by hand because the next scratch world may lie at the same address, and
    // findTemplate, which compares only addresses, would then take the old prototypes for its own.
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
