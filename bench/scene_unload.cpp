// Unloading a scene of many roots (each with a child), as a scene load does: the cost per object
// should not grow with the scene.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"

namespace {

void BM_SceneUnload(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world;
    world.setSceneLoader([](engine::World&, const std::string&) {});
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& root = world.createObject("Car");
      world.createObject("Body", &root.transform());
    }
    state.ResumeTiming();
    world.loadSceneNow("Empty");
    benchmark::DoNotOptimize(world.objectCount());
  }
  state.counters["ns_per_object"] =
      benchmark::Counter(double(state.iterations()) * 2 * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneUnload)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
