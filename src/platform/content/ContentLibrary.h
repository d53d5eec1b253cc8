#pragma once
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
class ContentLibrary {
 public:
  // Reads and parses every file; throws ContentErrors listing every problem found.
  static std::shared_ptr<ContentLibrary> load(const std::filesystem::path& directory);
  // Content given as text, for tests: scene and template names map to their JSON text.
  static std::shared_ptr<ContentLibrary> fromText(const std::string& projectJson,
                                                  const std::map<std::string, std::string>& scenes,
                                                  const std::map<std::string, std::string>& templates);

  const ProjectSettings& project() const { return project_; }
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
  struct File {
    std::string path;  // as shown in messages
    Json json;
  };
  friend class TreeReader;

  void readProject(std::vector<ContentError>& errors);
  SceneObject* findTemplate(World& world, const std::string& name, std::vector<ContentError>& errors) const;

  ProjectSettings project_;
  File projectFile_;
  std::map<std::string, File> scenes_;
  std::map<std::string, File> templates_;
  std::vector<std::string> unreadableScenes_;  // already reported; not missing

  // Prototypes built in the installed world, and the templates being built (cycle check).
  mutable std::map<std::string, Ref<SceneObject>> prototypes_;
  mutable World* prototypesWorld_ = nullptr;
  mutable std::vector<std::string> building_;
};

// "line L, column C" of a byte offset in a text.
std::string describeOffset(const std::string& text, std::size_t offset);

}  // namespace engine
