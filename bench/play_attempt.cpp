// Frames per second of headless normal play with the autopilot: driving, ramming, refills, hits,
// catches and, between attempts, the game-over panel and the reload.
#include <benchmark/benchmark.h>

#include "play_session.h"

namespace {

void BM_NormalPlayFrame(benchmark::State& state) {
  app::Session& session = bench::normalPlaySession();
  for (auto _ : state) session.step();
  state.SetItemsProcessed(state.iterations());  // items/s = frames per second
  state.counters["objects"] = double(session.world().objectCount());
}
BENCHMARK(BM_NormalPlayFrame)->MinTime(2.0);

}  // namespace
