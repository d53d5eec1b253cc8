/*
 * Finds objects in a world by their path of names and sets up worlds from content text or a loaded
 * library, installing the content at construction so that scenes can then be loaded by name.
 */
#include "platform/content/ContentWorld.h"

namespace engine::test {
namespace {

// The object at `path` within `object`, whose own name is the path's first part.
SceneObject* match(SceneObject& object, std::string_view path) {
  const auto slash = path.find('/');
  if (object.name() != path.substr(0, slash) || object.destroyRequested()) return nullptr;
  if (slash == std::string_view::npos) return &object;
  // Names need not be unique: when one "Car" has no "Wheel" below it, the search goes on to the
  // next match.
  for (Transform* child : object.transform().children())
    if (SceneObject* found = match(child->sceneObject(), path.substr(slash + 1))) return found;
  return nullptr;
}

}  // namespace

SceneObject* findByPath(const World& world, std::string_view path) {
  for (SceneObject* root : world.roots())
    if (SceneObject* found = match(*root, path)) return found;
  return nullptr;
}

// The default start scene is the first key in map order: with "Play" and "Menu" it is "Menu". An
// empty project therefore needs at least one scene.
ContentWorld::ContentWorld(const std::map<std::string, std::string>& scenes, const std::map<std::string, std::string>& templates,
                           std::string project)
    : content(ContentLibrary::fromText(project.empty() ? R"({"startScene": ")" + scenes.begin()->first + R"("})" : project,
                                       scenes, templates)) {
  content->install(world);
}

ContentWorld::ContentWorld(std::shared_ptr<ContentLibrary> library) : content(std::move(library)) { content->install(world); }

SceneObject& ContentWorld::find(std::string_view path) const {
  if (SceneObject* o = tryFind(path)) return *o;
  throw std::runtime_error("no object " + std::string(path));
}

}  // namespace engine::test
