// Heap allocations in the frames of normal play that put a traffic car on the road, per car
// (whatever else those frames do is counted with it).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/TrafficCars.h"
#include "play_session.h"

namespace {

int trafficCars() {
  int cars = 0;
  if (const Manager* m = Manager::instance.get()) app::forEachTrafficCar(*m, [&cars](const OtherCar3&) { ++cars; });
  return cars;
}

void BM_TrafficSpawnAllocations(benchmark::State& state) {
  app::Session& session = bench::normalPlaySession();
  std::size_t allocations = 0;
  std::int64_t spawned = 0;
  for (auto _ : state) {
    const int before = trafficCars();
    const std::size_t count = bench::allocationCount();
    session.step();
    const int after = trafficCars();
    if (after > before) {
      allocations += bench::allocationCount() - count;
      spawned += after - before;
    }
  }
  state.counters["cars spawned"] = double(spawned);
  state.counters["allocs/spawned car"] = spawned ? double(allocations) / double(spawned) : 0.0;
}
BENCHMARK(BM_TrafficSpawnAllocations)->Iterations(20000);

}  // namespace
