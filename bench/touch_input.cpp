// Cost of building the frame's touch list from each kind of source, and heap allocations per frame
// (goal: none in a steady frame, recording included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "platform/input/RecordingTouchSource.h"
#include "platform/input/ReplayTouchSource.h"
#include "platform/input/ScriptTouchSource.h"
#include "platform/input/WindowTouchSource.h"

namespace {

using namespace engine;

// Five fingers held and moving every frame.
void BM_WindowSample(benchmark::State& state) {
  WindowTouchSource source;
  for (int f = 0; f < 5; ++f) source.fingerDown(f, Vec2(100.0f * f, 100.0f));
  TouchList list;
  float x = 0.0f;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    x += 0.5f;
    for (int f = 0; f < 5; ++f) source.fingerMove(f, Vec2(100.0f * f + x, 100.0f));
    source.sample(0.0, list);
    benchmark::DoNotOptimize(list);
  }
  bench::reportAllocations(state, before, "allocs/frame");
}
BENCHMARK(BM_WindowSample);

// A long script of taps and drags played at 60 frames a second, then started over.
std::string longScript() {
  std::string text;
  char line[96];
  for (int i = 0; i < 2000; ++i) {
    const double t = i * 0.5;
    std::snprintf(line, sizeof line, "%.3f down %d 400\n%.3f move %d 500\n%.3f up\n", t, i % 1000, t + 0.1, i % 1000 + 30,
                  t + 0.3);
    text += line;
  }
  return text;
}

void BM_ScriptSample(benchmark::State& state) {
  const std::string script = longScript();
  auto source = std::make_unique<ScriptTouchSource>(TouchScript::parse(script, "bench"));
  TouchList list;
  double time = 0.0;
  std::size_t frameAllocations = 0;
  for (auto _ : state) {
    if (source->finished()) {  // starting over is set-up, not a frame
      state.PauseTiming();
      source = std::make_unique<ScriptTouchSource>(TouchScript::parse(script, "bench"));
      time = 0.0;
      state.ResumeTiming();
    }
    const std::size_t start = bench::allocationCount();
    source->sample(time, list);
    frameAllocations += bench::allocationCount() - start;
    benchmark::DoNotOptimize(list);
    time += 1.0 / 60.0;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScriptSample);

// Recording a window source with two fingers to a file.
void BM_RecordSample(benchmark::State& state) {
  const std::string path = "/tmp/bench-touch-record.touches";
  auto window = std::make_unique<WindowTouchSource>();
  WindowTouchSource& feed = *window;
  RecordingTouchSource recorder(std::move(window), path);
  feed.fingerDown(0, Vec2(10.0f, 20.0f));
  feed.fingerDown(1, Vec2(500.0f, 20.0f));
  TouchList list;
  recorder.sample(0.0, list);  // first frame writes the screen line
  double time = 0.0;
  float x = 0.0f;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    x += 0.25f;
    feed.fingerMove(0, Vec2(10.0f + x, 20.0f + x / 3.0f));
    time += 1.0 / 60.0;
    recorder.sample(time, list);
  }
  bench::reportAllocations(state, before, "allocs/frame");
  recorder.finish();
  std::remove(path.c_str());
}
BENCHMARK(BM_RecordSample);

}  // namespace
