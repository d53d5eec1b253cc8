// Frames of a level attempt as the play controller runs it: the countdown running with its
// alarm pulse, a finger held and sweeping across the screen (steering, speed), a delayed call
// started every frame, vibration entries queued and handed over now and then. Reports heap
// allocations per frame (goal: none in a steady frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/input/InputController.h"
#include "game/play/Manager.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/vehicles/MainCar.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchTracker.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace {

using namespace engine;

class Finger final : public TouchSource {
 public:
  void sample(double, TouchList& out) override { tracker.sample(out); }
  TouchTracker tracker;
};

// The play scene reduced to what the play controller refers to, built in code.
struct Level {
  LocalServices services;
  ScopedServices scoped{services};
  World world;
  Finger* finger = nullptr;
  Manager* manager = nullptr;

  Level() {
    auto source = std::make_unique<Finger>();
    finger = source.get();
    world.system<InputSystem>().setSource(std::move(source));
    World::DeferredCreation creation(world);
    auto& flow = world.createObject("GameFlow");
    flow.addComponent<GameManager>();
    flow.addComponent<LevelManager>().levels = {{1}, {2}, {3}};

    auto path = [&](const char* name, float length) -> Path& {
      Path& p = world.createObject(name).addComponent<Path>();
      p.points = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, length}};
      return p;
    };
    auto text = [&](const char* name) { return &world.createObject(name).addComponent<UiText>(); };
    auto button = [&](const char* name) { return &world.createObject(name).addComponent<Button>(); };

    SceneObject& player = world.createObject("Player");
    SceneObject& carrier = world.createObject("CarParent", &player.transform());
    SceneObject& car = world.createObject("Car", &carrier.transform());
    SceneObject& panel = world.createObject("GameOverPanel");
    panel.setActive(false);

    Manager& m = world.createObject("Manager").addComponent<Manager>();
    m.inputController = &world.createObject("Input").addComponent<InputController>();
    m.mainCar = &player.addComponent<MainCar>();
    m.mainCar->setEnabled(false);  // its timers stay as the bench leaves them
    m.mainCarFollower = &player.addComponent<PathFollower>();
    m.carObjectParent = &carrier;
    m.carObject = &car;
    m.chaseCarFollower = &world.createObject("Chase").addComponent<PathFollower>();
    m.otherCarGenerator = &world.createObject("Generator").addComponent<OtherCarGenerator>();
    m.otherCarGenerator->setEnabled(false);
    m.spline000_tutorial = &path("TutorialPath", 1.0e6f);
    m.spline001 = &path("RoadPath", 1.0e6f);
    m.crashText = text("CrashText");
    m.damageText = text("DamageText");
    m.levelText = text("LevelText");
    m.countdownText = text("CountdownText");
    m.countdownLabel = text("CountdownLabel");
    m.tutorialObject = &world.createObject("TutorialHint");
    m.vibManager = &world.createObject("Vibration").addComponent<VibrationManager>();
    m.gameOverPanel = &panel;
    m.gameOverRetryButton = button("Retry");
    m.gameClearRetryButton = button("Continue");
    manager = &m;
  }
};

void BM_PlayControllerFrame(benchmark::State& state) {
  Manager::isShowedTutorial = true;  // a normal attempt
  Level level;
  Manager& m = *level.manager;
  level.world.frame(1.0f / 60.0f);
  m.isAllOtherCarGenerated = true;
  level.finger->tracker.down(0, {540.0f, 600.0f});
  auto frame = [&](int n) {
    // Keep the attempt going in the alarm look, with a ram chain and hits now and then.
    m.countdownSeconds = 5.0f + static_cast<float>(n % 240) / 60.0f;
    if (n % 30 == 0) {
      ++m.crashTotalCount;
      m.crashContinueTimer = 0.5f;
      m.vibManager->add(0.0f, VibrationUtility::ShortVibration, false);
    }
    if (n % 90 == 0) {
      ++m.damageCount;
      m.vibManager->add(0.0f, VibrationUtility::MiddleVibration, false);
      m.vibManager->add(0.2f, VibrationUtility::MiddleVibration, false);
    }
    level.finger->tracker.move(0, {540.0f + 500.0f * static_cast<float>((n % 120) - 60) / 60.0f, 600.0f});
    level.world.frame(1.0f / 60.0f);
  };
  for (int n = 0; n < 600; ++n) frame(n);  // grow every buffer and fill the delayed-call pool
  int n = 600;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) frame(n++);
  bench::reportAllocations(state, before, "allocs/frame");
  state.counters["rams"] = static_cast<double>(m.crashTotalCount);
  Manager::isShowedTutorial = false;
}
BENCHMARK(BM_PlayControllerFrame);

}  // namespace
