#pragma once
#include <string>

#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace engine::test {

struct RectSetup {
  Vec2 anchorLowerLeft{0.5f}, anchorUpperRight{0.5f}, pivot{0.5f};
  Vec3 offsetFromAnchors{0.0f};
  Vec2 sizeBeyondAnchors{100.0f};
};

// A world with one screen canvas on a screen of the given size (reference 1080 x 1920).
struct UiScene {
  // Must stay the first member: ui and canvas are initialized from it, and members are initialized
  // in declaration order.
  World world;
  UiSystem& ui = world.system<UiSystem>();
  SceneObject& canvas = world.createObject("Canvas");

  explicit UiScene(int width = 1080, int height = 1920) {
    world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    canvas.addComponent<UiRect>();
    canvas.addComponent<UiCanvas>();
  }

  SceneObject& add(const std::string& name, const RectSetup& r, SceneObject* parent = nullptr) {
    SceneObject& o = world.createObject(name, &(parent ? *parent : canvas).transform());
    UiRect& rect = o.addComponent<UiRect>();
    rect.anchorLowerLeft = r.anchorLowerLeft;
    rect.anchorUpperRight = r.anchorUpperRight;
    rect.pivot = r.pivot;
    rect.offsetFromAnchors = r.offsetFromAnchors;
    rect.sizeBeyondAnchors = r.sizeBeyondAnchors;
    return o;
  }
};

}  // namespace engine::test
