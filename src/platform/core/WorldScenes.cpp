// Scene loads: at the start of the next frame, or at once.
#include "platform/core/World.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace engine {

void World::loadScene(std::string name) {
  pendingScene_ = std::move(name);
  scenePending_ = true;
}

void World::loadSceneNow(const std::string& name) {
  scenePending_ = false;
  std::vector<Ref<SceneObject>> doomed;
  for (SceneObject* root : roots_)
    if (!root->keepsAcrossLoads()) doomed.emplace_back(root);
  unloading_ = true;
  unloadCursor_ = 0;
  for (auto& r : doomed)
    if (SceneObject* o = r.get()) destroyImmediate(*o);
  unloading_ = false;
  std::erase(roots_, nullptr);
  activeScene_ = name;
  if (!sceneLoader_) throw std::runtime_error("no scene loader installed; cannot load scene '" + name + "'");
  sceneLoader_(*this, name);
  // A load happens between frames: destructions its creation steps asked for take effect now.
  processDestroyQueue();
  Trace::instance().write("scene", {{"name", name}});
  for (auto& s : systems_) s->sceneLoaded(*this);
}

void World::applyPendingSceneLoad() {
  if (!scenePending_) return;
  const std::string name = pendingScene_;
  try {
    loadSceneNow(name);
  } catch (const std::exception& e) {
    logError("scene load failed: " + std::string(e.what()));
  }
}

}  // namespace engine
