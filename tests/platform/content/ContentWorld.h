#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace engine::test {

// An object by its path of names from a root, "Root/Child/Grandchild"; objects already asked to
// be destroyed are passed over. Null when there is none.
SceneObject* findByPath(const World& world, std::string_view path);

// The text of a scene file holding these objects (JSON objects separated by commas).
inline std::string sceneOf(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// A world running content given as text: scenes and templates by name. An empty project names
// the first scene as its start scene. Nothing is loaded until a test asks.
struct ContentWorld {
  explicit ContentWorld(const std::map<std::string, std::string>& scenes,
                        const std::map<std::string, std::string>& templates = {}, std::string project = {});
  // A world running content already loaded, such as the game's own.
  explicit ContentWorld(std::shared_ptr<ContentLibrary> library);

  void load(const std::string& scene) { world.loadSceneNow(scene); }

  SceneObject* tryFind(std::string_view path) const { return findByPath(world, path); }
  SceneObject& find(std::string_view path) const;
  template <class T>
  T& get(std::string_view path) const {
    if (T* c = find(path).getComponent<T>()) return *c;
    throw std::runtime_error("no such component on " + std::string(path));
  }

  // Declared before the world, so the world goes first.
  std::shared_ptr<ContentLibrary> content;
  World world;
};

}  // namespace engine::test
