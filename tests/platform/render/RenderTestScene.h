#pragma once
#include <string>

#include "platform/content/ContentWorld.h"

namespace engine::test {

// A world showing one scene given as the JSON of its object list, on a 1080 x 1920 screen.
struct RenderScene : ContentWorld {
  explicit RenderScene(const std::string& objects, Vec2 screen = {1080.0f, 1920.0f})
      : ContentWorld({{"S", sceneOf(objects)}}, {}, R"({"startScene": "S", "referenceResolution": [1080, 1920]})") {
    world.setScreenSize(screen);
    load("S");
  }

  SceneObject& root(const std::string& name) const { return find(name); }
};

}  // namespace engine::test
