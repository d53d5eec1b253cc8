#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/scene/TouchFeed.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/Services.h"

namespace gametest {

// Everything the game keeps for the life of the process, as at a fresh launch.
void resetProcessState();

// The play scene of the game in miniature: the game flow (game controller, level list of
// three levels numbered 1, 2, 3, their UI), the play controller with a stand-in car, two
// straight road paths, the input component, the vibration queue and the heads-up texts.
// Every process-wide value the game keeps is reset first, so each test starts like a launch.
struct SceneOptions {
  engine::Platform platform = engine::Platform::Android;
  engine::LocalServiceOptions services{};
  float screenWidth = 1080.0f;
  std::string scene = "Play";
  // The cars of the play scene: the player's car, the chase car and the traffic generator.
  // Empty: stand-ins carrying the components without their scene references. A replacement
  // keeps the ids the play controller refers to (player, carParent, car, chase, generator);
  // `mainCar` is the id of the object with the MainCar, `labelTemplate` the reference to the
  // floating-label template, and `templates` the template files the cars use.
  std::string cars;
  std::string mainCar = "player";
  std::string labelTemplate = "@label";
  std::map<std::string, std::string> templates;
};

class GameScene {
 public:
  explicit GameScene(SceneOptions options = {});
  ~GameScene();

  // One frame of `step` seconds of real time.
  void frame(float step);
  void frames(int count, float step);

  // An object by its path from a root, e.g. "Hud/Countdown/CountdownText"; throws if absent.
  engine::SceneObject& object(std::string_view path) const;
  template <class T>
  T& component(std::string_view path) const {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + std::string(path));
    return *c;
  }

  // Debug log lines written since the scene was built (or since clearLog).
  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;

  engine::ServiceRecorder recorder;
  engine::ScopedServices scoped;
  engine::World world;
  std::shared_ptr<engine::ContentLibrary> content;
  TouchFeed* touches = nullptr;
};

}  // namespace gametest
