// Path lookups and follower steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/path/PathFollower.h"
#include "platform/path/Spline.h"

namespace {

using engine::Spline;
using engine::Vec3;

// A wavy closed road with `count` control points.
std::vector<Vec3> wavyLoopPoints(int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * float(i) / float(count);
    const float r = 1000.0f + 40.0f * std::sin(a * 37.0f);
    points.emplace_back(r * std::cos(a), 5.0f * std::sin(a * 11.0f), r * std::sin(a));
  }
  return points;
}

Spline wavyLoop(int count) {
  Spline s;
  s.build(wavyLoopPoints(count), true);
  return s;
}

// Random distances: every lookup is a full search of the table.
void BM_PositionAtDistance(benchmark::State& state) {
  const Spline s = wavyLoop(static_cast<int>(state.range(0)));
  std::mt19937 random(1);
  std::uniform_real_distribution<float> pick(0.0f, s.length());
  std::vector<float> distances(4096);
  for (float& d : distances) d = pick(random);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.sampleAtDistance(distances[i]));
    i = (i + 1) & (distances.size() - 1);
  }
  state.counters["samples"] = double(s.sampleCount());
  state.SetComplexityN(static_cast<std::int64_t>(s.sampleCount()));
}
BENCHMARK(BM_PositionAtDistance)->RangeMultiplier(4)->Range(8, 32768)->Complexity(benchmark::oLogN);

// Small forward steps with a hint, as a follower walks the path, asking `query` at each.
template <class Query>
void walkTheLoop(benchmark::State& state, Query query) {
  const Spline s = wavyLoop(static_cast<int>(state.range(0)));
  float d = 0.0f;
  std::uint32_t hint = 0;
  for (auto _ : state) {
    d += 100.0f / 60.0f;
    if (d >= s.length()) d -= s.length();
    benchmark::DoNotOptimize(query(s, d, hint));
  }
  state.counters["samples"] = double(s.sampleCount());
}

void BM_PositionAtDistanceWalking(benchmark::State& state) {
  walkTheLoop(state, [](const Spline& s, float d, std::uint32_t& hint) { return s.sampleAtDistance(d, hint); });
}
BENCHMARK(BM_PositionAtDistanceWalking)->RangeMultiplier(16)->Range(8, 32768);

// The same walk asking for the rider's pose (position and rotation) instead.
void BM_PoseAtDistanceWalking(benchmark::State& state) {
  walkTheLoop(state, [](const Spline& s, float d, std::uint32_t& hint) { return s.poseAtDistance(d, hint); });
}
BENCHMARK(BM_PoseAtDistanceWalking)->RangeMultiplier(16)->Range(8, 32768);

// One frame of a world holding a 200-point road and N cars following it; the time shown per
// follower is the whole frame divided by N. Argument 1 puts the cars under a moved, turned
// parent (as the traffic hangs under its generator), which makes every pose a world-to-local
// conversion.
void BM_FollowerStep(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const bool parented = state.range(1) != 0;
  engine::World world;
  engine::Path& road = world.createObject("Road").addComponent<engine::Path>();
  road.points = wavyLoopPoints(200);
  road.closed = true;
  engine::SceneObject& centre = world.createObject("Centre");
  centre.transform().setPosition({10, 0, -5});
  centre.transform().setRotation(engine::fromEuler(0, 30, 0));
  std::vector<engine::PathFollower*> cars;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& car = world.createObject("Car", parented ? &centre.transform() : nullptr);
    auto& f = car.addComponent<engine::PathFollower>();
    f.automaticStartPosition = false;
    f.followSpeed = 100.0f;
    f.setPath(&road);
    cars.push_back(&f);
  }
  world.frame(1.0f / 60);  // starts and samples
  for (int i = 0; i < count; ++i) cars[i]->placeAtDistance(road.length() * float(i) / float(count));
  world.frame(1.0f / 60);
  const std::size_t allocations = bench::allocationCount();
  for (auto _ : state) world.frame(1.0f / 60);
  bench::reportAllocations(state, allocations, "allocs/frame");
  state.counters["per_follower"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FollowerStep)->ArgsProduct({{100, 1000, 10000}, {0, 1}})->ArgNames({"followers", "parented"});

}  // namespace
