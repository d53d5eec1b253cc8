// Per-frame cost of the UI transition evaluator on many playing elements, and of the arc bend on a
// text that does not change. Neither may allocate once running.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "game/text/BendText.h"
#include "game/ui_transition/UIAnimationHelper.h"
#include "platform/core/World.h"
#include "platform/text/WorldText.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace {

using namespace Velmora::Quillet::Transition;
using LoopMode = UITweenData::LoopMode;
using PropertyType = UITweenData::PropertyType;

UITweenData track(PropertyType type, LoopMode loop, float duration, engine::Vec3 movement) {
  UITweenData d;
  d.propertyType = type;
  d.loop = loop;
  d.duration = duration;
  d.movement = movement;
  d.curve = engine::Curve({{0, 0, 0, 0}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});  // an overshooting ease
  return d;
}

// Elements of five looping tracks each (position, rotation, scale, size, opacity), advanced and
// applied once per frame.
void BM_HelperUpdateFiveTracks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  world.time().deltaTime = world.time().unscaledStep = 1.0f / 60.0f;
  const std::vector<UITweenData> tracks = {
      track(PropertyType::Position, LoopMode::PingPong, 0.8f, {0, -40, 0}),
      track(PropertyType::Rotation, LoopMode::Loop, 1.3f, {0, 0, 15}),
      track(PropertyType::Scale, LoopMode::DelayedPingPong, 0.5f, {0.2f, 0.2f, 0}),
      track(PropertyType::Size, LoopMode::Loop, 2.0f, {30, 10, 0}),
      track(PropertyType::Alpha, LoopMode::PingPong, 0.7f, {-0.5f, 0, 0}),
  };
  std::vector<engine::UiRect*> targets;
  std::vector<UIAnimationHelper> helpers(count);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& o = world.createObject("Element");
    targets.push_back(&o.addComponent<engine::UiRect>());
    o.addComponent<engine::UiGroup>();
    helpers[i].Play(
        PlayDirection::Forward, PlayMode::Replay, [] {}, 0.01f * static_cast<float>(i % 7));
    helpers[i].Update(*targets[i], tracks, true, false, false);  // captures the rest pose
  }
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) helpers[i].Update(*targets[i], tracks, true, false, false);
    benchmark::DoNotOptimize(helpers.data());
  }
  bench::reportAllocations(state, before);
  state.counters["per_element"] =
      benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HelperUpdateFiveTracks)->Arg(1000);

// The per-frame check of a bent text that nothing changes, with the box from the text itself or
// from a UiRect on the object.
void BM_BendTextUnchanged(benchmark::State& state) {
  engine::World world;
  engine::SceneObject& title = world.createObject("Title");
  if (state.range(0) != 0) title.addComponent<engine::UiRect>().sizeBeyondAnchors = {20, 5};
  auto& text = title.addComponent<engine::WorldText>();
  text.setText("BUMPER RUSH");
  auto& bend = title.addComponent<TweenableObject::BendText>();
  bend.radius = 12.0f;
  bend.spread = 100.0f;
  world.frame(1.0f / 60.0f);
  const auto version = text.rendered(0).version;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    bend.ReCalculate();
    benchmark::ClobberMemory();
  }
  bench::reportAllocations(state, before);
  if (text.rendered(0).version != version) state.SkipWithError("the unchanged text was rebuilt");
}
BENCHMARK(BM_BendTextUnchanged)->Arg(0)->Arg(1)->ArgNames({"uiRect"});

}  // namespace
