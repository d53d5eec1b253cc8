// Heap allocations in steady frames of play. A frame is steady when no object is made or
// destroyed in it (no car, label or effect spawns or goes), none was made in the frame before
// (new components run their first step a frame later), and nothing is reported to a service or
// the trace. Measured after five seconds of play, once pools and lists have grown to the game.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_counter.h"
#include "platform/core/Trace.h"
#include "play_session.h"

namespace {

void BM_SteadyFrameAllocations(benchmark::State& state) {
  app::Session& session = bench::normalPlaySession();
  engine::World& world = session.world();
  for (int i = 0; i < 300; ++i) session.step();
  bool event = false;
  engine::Trace::instance().setSink([&event](const std::string&) { event = true; });
  std::int64_t steady = 0, allocating = 0;
  std::size_t most = 0, total = 0;
  bool madeBefore = false;
  for (auto _ : state) {
    event = false;
    const std::size_t objects = world.objectCount();
    const std::size_t before = bench::allocationCount();
    session.step();
    const std::size_t allocations = bench::allocationCount() - before;
    const bool made = world.objectCount() > objects;
    const bool quiet = !event && world.objectCount() == objects && !madeBefore;
    madeBefore = made;
    if (!quiet) continue;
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
