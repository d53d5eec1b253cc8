// Reloading the play scene as a retry does: the old scene destroyed, the new one built, its
// creation steps, and its first frame (where the traffic is placed).
#include <benchmark/benchmark.h>

#include "play_session.h"

namespace {

void BM_PlaySceneReload(benchmark::State& state) {
  app::Session& session = bench::normalPlaySession();
  engine::World& world = session.world();
  const std::string scene = world.activeSceneName();
  for (auto _ : state) {
    world.loadScene(scene);
    session.step();
  }
  state.counters["objects"] = double(world.objectCount());
}
BENCHMARK(BM_PlaySceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
