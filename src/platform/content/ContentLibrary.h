#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/FieldTraits.h"
#include "platform/core/ProjectSettings.h"

namespace engine {

class World;
class SceneObject;

// The game's content: content/project.json, content/scenes/<Name>.json and
// content/templates/<Name>.json.
//
// A scene file is {"objects": [object, ...]}; a template file is one object. An object is
//   {"id": "car", "name": "Car", "active": true, "layer": 19 or "Name",
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "TypeName", "enabled": true, <fields>...}, ...],
//    "children": [object, ...]}
// or an instance of a template: {"template": "Name", ...the same keys as overrides}.
// References in fields: "@id" (an object of the same file; for a component-typed field its
// component of that type), "$Name" (a template's root), or null.
//
// Numbers must fit their field: a float field takes at most ±3.4e38, an integer field -2^31 to
// 2^31 - 1; anything beyond (1e39, 18446744073709551615, 1e400) is an error that names the value.
//
// Limits. Content far beyond what a game of this kind needs is refused at load with an error,
// before it can exhaust memory or stall the frame loop. Each is set well above the shipped
// content (in brackets):
//   a content file                  at most 16 MiB                          (52 KiB)
//   objects nested in "children"    at most 100 levels                      (5)
//   objects built from one file     at most 100,000, template instances included  (141)
//   fixedStep, maximumStep          0.001 s to 1 s, so a frame at time scale 1 runs at most
//                                   1,000 physics steps (17 per frame of 1/60 s at the
//                                   smallest fixed step)                    (0.02 s, 0.1 s)
//   layer numbers                   0 to 31; a layer name names one layer
//   ParticleEffect.count            0 to 10,000                             (18)
//   RoadSurface.laneCount           1 to 64                                 (4)
//   Path.points                     at most 10,000 points, each coordinate within ±100,000
//                                   world units (beyond, a float is coarser than a centimetre)
//                                                                           (48; 3,000)
// A file's errors are listed up to ReadContext::kMaxErrors.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{16} << 20;
inline constexpr int kMaxObjectDepth = 100;
inline constexpr std::size_t kMaxObjectsPerFile = 100000;
inline constexpr float kMinStep = 0.001f;
inline constexpr float kMaxStep = 1.0f;

class ContentLibrary {
 public:
  // Reads and parses every file; throws ContentErrors listing every problem found.
  static std::shared_ptr<ContentLibrary> load(const std::filesystem::path& directory);
  // Content given as text, for tests: scene and template names map to their JSON text.
  static std::shared_ptr<ContentLibrary> fromText(const std::string& projectJson,
                                                  const std::map<std::string, std::string>& scenes,
                                                  const std::map<std::string, std::string>& templates);

  const ProjectSettings& project() const { return project_; }
  // A hash of every file's name (relative to the content folder) and bytes: equal for the same
  // content wherever it lies, and different, all but surely, after any change.
  std::uint64_t contentHash() const { return contentHash_; }
  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;
  bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }

  // Applies the settings to the world and makes it load scenes from this library.
  void install(World& world);
  // Builds every scene and template in a scratch world without running any step and returns
  // every problem found, all errors of a file together.
  std::vector<ContentError> validate() const;

  // Builds the named scene into the world and runs its creation and activation steps.
  // Throws ContentErrors (and leaves the world unchanged) when the scene is broken.
  void buildScene(World& world, const std::string& name) const;
  // The root of a template's prototype in the world, built on first use.
  SceneObject& templateRoot(World& world, const std::string& name) const;

 private:
  struct File {        // NOLINT(bugprone-exception-escape): moved only into maps, where a throw ends the load
    std::string path;  // as shown in messages
    Json json;
  };
  friend class TreeReader;

  // Reads one file into `f`; `name` is its path inside the content folder, as the hash takes it.
  bool readFile(const std::filesystem::path& p, const std::string& name, File& f, std::vector<ContentError>& errors);
  // Every .json file of a folder of the content, by name; names of files that could not be read
  // go to `unreadable` when given.
  void readFolder(const std::filesystem::path& directory, const std::string& folderName, std::map<std::string, File>& into,
                  std::vector<std::string>* unreadable, std::vector<ContentError>& errors);
  void readProject(std::vector<ContentError>& errors);
  SceneObject* findTemplate(World& world, const std::string& name, std::vector<ContentError>& errors) const;

  void hashFile(std::string_view name, std::string_view text);

  ProjectSettings project_;
  std::uint64_t contentHash_ = 14695981039346656037ull;  // FNV-1a offset basis
  File projectFile_;
  std::map<std::string, File> scenes_;
  std::map<std::string, File> templates_;
  std::vector<std::string> unreadableScenes_;  // already reported; not missing

  // Prototypes built in the installed world, and the templates being built (cycle check).
  mutable std::map<std::string, Ref<SceneObject>> prototypes_;
  mutable World* prototypesWorld_ = nullptr;
  mutable std::vector<std::string> building_;
};

}  // namespace engine
