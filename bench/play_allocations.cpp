// Heap allocations in steady frames of play: frames in which no object is made or destroyed
// (no car, label or effect spawns or goes) and nothing is reported to a service or the trace.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_counter.h"
#include "play_session.h"
#include "platform/core/Trace.h"

namespace {

void BM_SteadyFrameAllocations(benchmark::State& state) {
  app::Session& session = bench::normalPlaySession();
  engine::World& world = session.world();
  bool event = false;
  engine::Trace::instance().setSink([&event](const std::string&) { event = true; });
  std::int64_t steady = 0, allocating = 0;
  std::size_t most = 0, total = 0;
  for (auto _ : state) {
    event = false;
    const std::size_t objects = world.objectCount();
    const std::size_t before = bench::allocationCount();
    session.step();
    const std::size_t allocations = bench::allocationCount() - before;
    if (event || world.objectCount() != objects) continue;
    ++steady;
    total += allocations;
    most = std::max(most, allocations);
    if (allocations > 0) ++allocating;
  }
  engine::Trace::instance().close();
  state.counters["steady frames"] = double(steady);
  state.counters["allocating steady frames"] = double(allocating);
  state.counters["allocs/steady frame"] = steady ? double(total) / double(steady) : 0.0;
  state.counters["most allocs in a steady frame"] = double(most);
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(20000);

}  // namespace
