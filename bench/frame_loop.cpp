// Cost of the frame loop itself: components whose per-frame and late steps do nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/World.h"

namespace {

class BenchIdle : public engine::Component {
  ENGINE_COMPONENT(BenchIdle, 0)
 public:
  void onFrame() override {}
  void onLateFrame() override {}
};

// The real loop mixes execution orders; spread the components over the game's ones.
class BenchIdleEarly : public BenchIdle {
  ENGINE_COMPONENT(BenchIdleEarly, -80)
};
class BenchIdleLate : public BenchIdle {
  ENGINE_COMPONENT(BenchIdleLate, 100)
};

void BM_FrameLoop(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::World world;
  for (int i = 0; i < count; ++i) {
    auto& o = world.createObject("o");
    if (i % 10 == 0) o.addComponent<BenchIdleEarly>();
    else if (i % 10 == 1) o.addComponent<BenchIdleLate>();
    else o.addComponent<BenchIdle>();
  }
  for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);  // everything started
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) world.frame(1.0f / 60.0f);
  bench::reportAllocations(state, before);
  state.counters["per component"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
