#pragma once
#include <memory>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace engine::test {

// A world showing one scene given as the JSON of its object list, on a 1080 x 1920 screen.
struct RenderScene {
  explicit RenderScene(const std::string& objects, Vec2 screen = {1080.0f, 1920.0f})
      : content(ContentLibrary::fromText(R"({"startScene": "S", "referenceResolution": [1080, 1920]})",
                                         {{"S", R"({"objects": [)" + objects + "]}"}}, {})) {
    content->install(world);
    world.setScreenSize(screen);
    world.loadSceneNow("S");
  }

  SceneObject& root(const std::string& name) const {
    for (SceneObject* o : world.roots())
      if (o->name() == name) return *o;
    throw std::runtime_error("no root " + name);
  }

  std::shared_ptr<ContentLibrary> content;
  World world;
};

}  // namespace engine::test
