// Reading the scene for the renderer in frames of normal play: time per collect, heap
// allocations once the lists have grown, and the draw calls the frame needs (one per batch).
// A frame is steady when no object was made or destroyed in it or the frame before (a new car,
// label or burst may grow a list once).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_counter.h"
#include "platform/render/SceneCollector.h"
#include "play_session.h"

namespace {

void BM_CollectNormalPlay(benchmark::State& state) {
  app::Session& session = bench::normalPlaySession();
  engine::World& world = session.world();
  engine::SceneCollector collector;
  engine::DrawList list;
  // Grow the lists to the game's size first.
  for (int i = 0; i < 300; ++i) {
    session.step();
    collector.collect(world, list);
  }
  std::size_t allocations = 0, allocatingFrames = 0, allocatingSteady = 0, frames = 0, mostBatches = 0, instances = 0,
              uiQuads = 0;
  std::size_t objects = world.objectCount();
  bool changedBefore = false;
  for (auto _ : state) {
    state.PauseTiming();
    session.step();
    if (!bench::inNormalPlay()) session.step();
    const bool changed = world.objectCount() != objects;
    const bool steady = !changed && !changedBefore;
    changedBefore = changed;
    objects = world.objectCount();
    state.ResumeTiming();
    const std::size_t before = bench::allocationCount();
    collector.collect(world, list);
    const std::size_t made = bench::allocationCount() - before;
    state.PauseTiming();
    allocations += made;
    allocatingFrames += made > 0 ? 1 : 0;
    allocatingSteady += made > 0 && steady ? 1 : 0;
    ++frames;
    mostBatches = std::max(mostBatches, list.batchCount());
    for (const auto& m : list.meshes) instances += m.size();
    uiQuads += list.ui.size() / 6;
    state.ResumeTiming();
  }
  state.counters["draw calls (most)"] = double(mostBatches);
  state.counters["instances/frame"] = double(instances) / double(frames);
  state.counters["ui quads/frame"] = double(uiQuads) / double(frames);
  state.counters["allocs/frame"] = double(allocations) / double(frames);
  state.counters["allocating frames"] = double(allocatingFrames);
  state.counters["allocating steady frames"] = double(allocatingSteady);
  state.counters["road builds"] = double(collector.roadBuilds());
}
BENCHMARK(BM_CollectNormalPlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
