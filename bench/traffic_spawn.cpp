// Heap allocations in the frames of normal play that put a traffic car on the road, per car
// (whatever else those frames do is counted with it); and in the frames right after them, where
// the new cars run their first step.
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
  std::size_t allocations = 0, nextFrameAllocations = 0;
  std::int64_t spawned = 0;
  bool spawnedBefore = false;
  for (auto _ : state) {
    const int before = trafficCars();
    const std::size_t count = bench::allocationCount();
    session.step();
    const int after = trafficCars();
    const std::size_t made = bench::allocationCount() - count;
    if (spawnedBefore) nextFrameAllocations += made;
    spawnedBefore = after > before;
    if (spawnedBefore) {
      allocations += made;
      spawned += after - before;
    }
  }
  const double cars = spawned ? double(spawned) : 1.0;
  state.counters["cars spawned"] = double(spawned);
  state.counters["allocs/spawned car"] = double(allocations) / cars;
  state.counters["allocs/spawned car, next frame"] = double(nextFrameAllocations) / cars;
}
BENCHMARK(BM_TrafficSpawnAllocations)->Iterations(20000);

}  // namespace
