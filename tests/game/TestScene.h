#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace gametest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world running content given as text: scenes and templates by name.
struct TestScene {
  // The project names the first scene as its start scene.
  explicit TestScene(const std::map<std::string, std::string>& scenes,
                     const std::map<std::string, std::string>& templates = {})
      : content(engine::ContentLibrary::fromText(R"({"startScene": ")" + scenes.begin()->first + R"("})", scenes, templates)) {
    engine::Random::seed(7);
    content->install(world);
  }
  void load(const std::string& scene) { world.loadSceneNow(scene); }

  // An object by its path from a root, "Root/Child/Grandchild".
  engine::SceneObject* tryFind(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (engine::SceneObject* root : world.roots()) {
      if (root->name() != head) continue;
      if (slash == std::string::npos) return root;
      if (engine::SceneObject* o = below(*root, path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  engine::SceneObject& find(const std::string& path) const {
    if (engine::SceneObject* o = tryFind(path)) return *o;
    throw std::runtime_error("no object " + path);
  }
  template <class T>
  T& get(const std::string& path) const {
    if (T* c = find(path).getComponent<T>()) return *c;
    throw std::runtime_error("no such component on " + path);
  }
  engine::SceneObject& templateRoot(const std::string& name) { return content->templateRoot(world, name); }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
  // Runs frames until at least `seconds` of scaled time have passed since now.
  void runFor(double seconds, float dt = kFrame) {
    const double end = world.time().time + seconds - 1e-9;
    while (world.time().time < end) world.frame(dt);
  }

  std::shared_ptr<engine::ContentLibrary> content;
  engine::World world;

 private:
  static engine::SceneObject* below(const engine::SceneObject& parent, const std::string& rest) {
    const auto slash = rest.find('/');
    const std::string head = rest.substr(0, slash);
    for (const engine::Transform* c : parent.transform().children()) {
      engine::SceneObject& o = c->sceneObject();
      if (o.name() != head) continue;
      if (slash == std::string::npos) return &o;
      if (engine::SceneObject* found = below(o, rest.substr(slash + 1))) return found;
    }
    return nullptr;
  }
};

// Signed angle in degrees, -180..180, of a reading in 0..360.
inline float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace gametest
