// A frame of normal play with the shipped traffic and with 10 and 100 times as many cars on the
// road: the cost per car should stay flat (within a log factor) as the traffic grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/Session.h"
#include "app/TrafficCars.h"
#include "game/play/Manager.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/traffic/TrafficRules.h"
#include "platform/core/Log.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/PhysicsSystem.h"
#include "play_session.h"

namespace {

int trafficCars(const Manager& m) {
  int cars = 0;
  app::forEachTrafficCar(m, [&cars](const OtherCar3&) { ++cars; });
  return cars;
}

void BM_PlayFrameTimesTraffic(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  engine::setLogThreshold(engine::LogLevel::Warning);
  app::Options options;
  options.headless = true;
  options.input.input = app::kAutopilotSource;
  OtherCarGenerator::forgetCarTemplateList();  // the last run's world took its templates along
  auto session = std::make_unique<app::Session>(options);
  while (!bench::inNormalPlay()) session->step();
  Manager& m = *Manager::instance;
  OtherCarGenerator& generator = *m.otherCarGenerator;
  const int shipped = trafficCars(m);
  // The extra cars spread over the whole road, so the road holds `times` as many.
  const float length = generator.targetSpline->length(0.0f, 1.0f);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> along(0.0f, length);
  for (int i = shipped; i < shipped * times; ++i)
    generator.generateOtherCar2(1, along(rng), TrafficRules::kCarSpeed, std::nullopt);
  for (int warm = 0; warm < 5; ++warm) session->step();
  const int cars = trafficCars(m);
  double contacts = 0;
  for (auto _ : state) {
    session->step();
    contacts += double(session->world().system<engine::PhysicsSystem>().contactCount());
  }
  state.counters["cars"] = cars;
  state.counters["contacts"] = contacts / double(state.iterations());
  state.counters["objects"] = double(session->world().objectCount());
  state.counters["ns_per_car"] =
      benchmark::Counter(double(state.iterations()) * cars, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  session.reset();
}
BENCHMARK(BM_PlayFrameTimesTraffic)->Arg(1)->Arg(10)->Arg(100)->Iterations(60)->Unit(benchmark::kMillisecond);

// Traffic bunched far past anything the road holds: n cars (triggers with bodies, on a layer that
// ignores itself, as the shipped traffic) heaped on one spot with a few sensors among them. Only
// the sensors' contacts count; the cost per car must not grow with the heap.
void BM_TrafficHeapStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int kCarLayer = 20;
  constexpr int kSensorLayer = 22;
  engine::CollisionMatrix matrix = engine::ProjectSettings::allCollide();
  matrix[kCarLayer] &= ~engine::layerBit(kCarLayer);
  engine::CollisionWorld world;
  world.setCollisionMatrix(matrix);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const engine::Vec3 half(1.8f, 1.2f, 4.0f);
  for (int i = 0; i < count; ++i) {
    const engine::Vec3 at(unit(rng) * 30.0f, 1.2f, unit(rng) * 60.0f);
    world.create(engine::makeObb(at, half, engine::identityRotation()),
                 engine::ProxyFilter{kCarLayer, true, static_cast<std::uint32_t>(i + 1)}, static_cast<std::uint64_t>(i));
  }
  for (int i = 0; i < 4; ++i)
    world.create(engine::makeObb(engine::Vec3(7.5f * static_cast<float>(i), 1.2f, 30.0f), half, engine::identityRotation()),
                 engine::ProxyFilter{kSensorLayer, true, static_cast<std::uint32_t>(count + i + 1)},
                 static_cast<std::uint64_t>(count + i));
  world.step();
  for (auto _ : state) world.step();
  state.counters["contacts"] = double(world.contactCount());
  state.counters["ns_per_car"] =
      benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficHeapStep)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
