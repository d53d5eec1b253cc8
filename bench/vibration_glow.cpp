// How often the vibration glow shows: the share of frames of one normal attempt, driven by the
// autopilot from its start to its game over, on which the edges glow at all, and (where the
// feedback tells kinds apart) the share of each kind.
#include <benchmark/benchmark.h>

#include <array>

#include "app/Session.h"
#include "game/play/Manager.h"
#include "platform/core/Log.h"
#include "platform/render/VibrationFeedback.h"

namespace {

void BM_GlowShareOfANormalAttempt(benchmark::State& state) {
  std::size_t frames = 0, glowing = 0;
  std::array<std::size_t, 4> byKind{};
  for (auto _ : state) {
    engine::setLogThreshold(engine::LogLevel::Warning);
    app::Options options;
    options.headless = true;
    options.input.input = app::kAutopilotSource;
    app::Session session(options);
    engine::World& world = session.world();
    engine::VibrationFeedback glow;
    session.services().addObserver([&](const engine::ServiceCall& call) {
      if (call.op == engine::ServiceOp::Vibrate) glow.vibrate(call.milliseconds, world.time().unscaledTime);
    });
    const auto normal = [] {
      return Manager::instance && !Manager::instance->isTutorialMode && Manager::instance->isGameStarted;
    };
    for (int i = 0; i < 60 * 60 && !normal(); ++i) session.step();
    for (int i = 0; i < 600 * 60 && normal() && !Manager::instance->gameEnded(); ++i) {
      session.step();
      const double now = world.time().unscaledTime;
      ++frames;
      if (glow.strength(now) > 0.0f) ++glowing;
      ++byKind[static_cast<std::size_t>(glow.kind(now))];
    }
  }
  const auto share = [&](std::size_t n) {
    return static_cast<double>(n) / static_cast<double>(std::max<std::size_t>(frames, 1));
  };
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["glow share"] = share(glowing);
  state.counters["light share"] = share(byKind[1]);
  state.counters["middle share"] = share(byKind[2]);
  state.counters["heavy share"] = share(byKind[3]);
}
BENCHMARK(BM_GlowShareOfANormalAttempt)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
