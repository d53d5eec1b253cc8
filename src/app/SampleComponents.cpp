// Two small components for the sample scene, which exercises the frame loop, timed sequences
// and clones without any game rules.
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {

// Turns its object about the up axis.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner, 0)
  float degreesPerSecond = 90.0f;

  void onFrame() override {
    auto& t = transform();
    t.setLocalRotation(engine::angleAxis(degreesPerSecond * engine::time().deltaTime, engine::kUp) * t.localRotation());
  }
};

// Every interval, clones its template and lets the clone live for a while.
class Spawner : public engine::Component {
  ENGINE_COMPONENT(Spawner, 0)
  engine::Ref<engine::SceneObject> templateObject;
  float interval = 1.0f;
  float lifetime = 2.5f;
  int spawned = 0;

  void onStart() override { startSequence(run()); }

 private:
  engine::Sequence run() {
    while (true) {
      co_await engine::seconds(interval);
      if (!templateObject) continue;
      auto& clone = engine::instantiate(*templateObject, &transform());
      clone.transform().setLocalPosition({static_cast<float>(spawned % 5) * 2.0f, 0.0f, 0.0f});
      world().destroy(clone, lifetime);
      ++spawned;
      engine::logDebug("spawned " + std::to_string(spawned));
    }
  }
};

}  // namespace app

ENGINE_REGISTER_COMPONENT(app::Spinner,
                          [](engine::Fields<app::Spinner>& f) { f.field("degreesPerSecond", &app::Spinner::degreesPerSecond); })
ENGINE_REGISTER_COMPONENT(app::Spawner, [](engine::Fields<app::Spawner>& f) {
  f.field("template", &app::Spawner::templateObject);
  f.field("interval", &app::Spawner::interval);
  f.field("lifetime", &app::Spawner::lifetime);
})
