// A timed sequence started, waited one frame and finished, in a steady state.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/World.h"

namespace {

class BenchOwner : public engine::Component {
  ENGINE_COMPONENT(BenchOwner, 0)
 public:
  int finished = 0;
  engine::Sequence oneFrame() {
    co_await engine::nextFrame();
    ++finished;
  }
  engine::Sequence shortWait(float s) {
    co_await engine::seconds(s);
    ++finished;
  }
};

void BM_SequenceOneFrame(benchmark::State& state) {
  engine::World world;
  auto& owner = world.createObject("owner").addComponent<BenchOwner>();
  for (int i = 0; i < 100; ++i) {  // fills the frame pool and the scheduler's lists
    owner.startSequence(owner.oneFrame());
    world.frame(1.0f / 60.0f);
  }
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    owner.startSequence(owner.oneFrame());
    world.frame(1.0f / 60.0f);
  }
  bench::reportAllocations(state, before);
  if (owner.finished < 100) state.SkipWithError("sequences did not finish");
}
BENCHMARK(BM_SequenceOneFrame);

// The same frame without a sequence: what the loop costs on its own.
void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  world.createObject("owner").addComponent<BenchOwner>();
  world.frame(1.0f / 60.0f);
  for (auto _ : state) world.frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

// Many sequences in flight: 1,000 short waits started every frame, each ending a few frames later.
void BM_SequencesInFlight(benchmark::State& state) {
  engine::World world;
  auto& owner = world.createObject("owner").addComponent<BenchOwner>();
  auto frame = [&] {
    for (int i = 0; i < 1000; ++i) owner.startSequence(owner.shortWait(0.05f));
    world.frame(1.0f / 60.0f);
  };
  for (int i = 0; i < 20; ++i) frame();
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) frame();
  bench::reportAllocations(state, before);
  state.counters["per sequence"] =
      benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequencesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
