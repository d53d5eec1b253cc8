// Per-frame cost of the effects that run during play: advancing particle bursts and the
// sensor's debug ray drawn every frame. Both must allocate nothing once warmed up.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/fx/DebugLines.h"
#include "platform/fx/ParticleBurst.h"

namespace {

void BM_AdvanceBurst(benchmark::State& state) {
  engine::ParticleBurst burst;
  const engine::BurstSettings settings{.count = static_cast<int>(state.range(0)), .lifetime = 1e9f, .gravity = 9.81f};
  burst.play(settings);
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    burst.advance(1.0f / 60.0f);
    benchmark::DoNotOptimize(burst.particles().data());
  }
  bench::reportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceBurst)->Arg(24)->Arg(256);

void BM_DebugRayEveryFrame(benchmark::State& state) {
  engine::DebugLines lines;
  double now = 0.0;
  lines.beginFrame(now);
  lines.ray({0, 1, 2}, {0, 0, 8}, {1, 0, 1, 1}, 0.01f, false);
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    now += 1.0 / 60.0;
    lines.beginFrame(now);
    lines.ray({0, 1, 2}, {0, 0, 8}, {1, 0, 1, 1}, 0.01f, false);
    benchmark::DoNotOptimize(lines.lines().data());
  }
  bench::reportAllocations(state, before);
}
BENCHMARK(BM_DebugRayEveryFrame);

}  // namespace
