#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>

// Counts global heap allocations so benchmarks can report allocations per iteration.
namespace bench {
std::size_t allocationCount();

// Reports the allocations made since the count was `before`, averaged over the iterations.
inline void reportAllocations(benchmark::State& state, std::size_t before, const char* counter = "allocs/iter") {
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}
}  // namespace bench
