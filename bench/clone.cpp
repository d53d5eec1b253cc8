// Cloning and destroying a 20-object template, as the traffic generator does with car bodies.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/core/World.h"

namespace {

class BenchPart : public engine::Component {
  ENGINE_COMPONENT(BenchPart, 0)
 public:
  float speed = 1.0f;
  engine::Vec3 offset{0.0f};
  engine::Ref<engine::SceneObject> target;
  engine::Ref<BenchPart> peer;
  void onFrame() override {}
};

class BenchRelay : public engine::Component {
  ENGINE_COMPONENT(BenchRelay, -80)
 public:
  engine::Ref<engine::SceneObject> owner;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchPart, [](engine::Fields<BenchPart>& f) {
  f.field("speed", &BenchPart::speed);
  f.field("offset", &BenchPart::offset);
  f.field("target", &BenchPart::target);
  f.field("peer", &BenchPart::peer);
})
ENGINE_REGISTER_COMPONENT(BenchRelay, [](engine::Fields<BenchRelay>& f) { f.field("owner", &BenchRelay::owner); })

namespace {

// A car: root, four groups of four parts, three loose parts = 20 objects, 30 components.
engine::SceneObject& buildTemplate(engine::World& world, engine::SceneObject& outside) {
  auto& root = world.createTemplateObject("Car");
  auto& rootPart = root.addComponent<BenchPart>();
  rootPart.target = &outside;
  BenchPart* previous = &rootPart;
  int objects = 1;
  auto addPart = [&](engine::SceneObject& o) {
    auto& p = o.addComponent<BenchPart>();
    p.target = &root;
    p.peer = previous;
    previous = &p;
    ++objects;
  };
  for (int g = 0; g < 4; ++g) {
    auto& group = world.createObject("Group", &root.transform());
    addPart(group);
    group.addComponent<BenchRelay>().owner = &root;
    for (int k = 0; k < 3; ++k) addPart(world.createObject("Part", &group.transform()));
  }
  while (objects < 20) addPart(world.createObject("Loose", &root.transform()));
  return root;
}

struct Scene {
  engine::World world;
  engine::SceneObject& road = world.createObject("Road");
  engine::SceneObject& prototype = buildTemplate(world, road);
  Scene() {
    // A populated scene around it: other live objects are part of the real cost.
    for (int i = 0; i < 2000; ++i) world.createObject("Other").addComponent<BenchPart>();
    world.frame(1.0f / 60.0f);
  }
};

void BM_CloneAndDestroyImmediate(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 10; ++i) s.world.destroyImmediate(engine::instantiate(s.prototype));
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) s.world.destroyImmediate(engine::instantiate(s.prototype));
  bench::reportAllocations(state, before);
}
BENCHMARK(BM_CloneAndDestroyImmediate)->Unit(benchmark::kMicrosecond);

// The path the game takes: clone, let it start and run one frame, destroy at the end of the next.
void BM_CloneRunAndDestroy(benchmark::State& state) {
  Scene s;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    auto& clone = engine::instantiate(s.prototype);
    s.world.frame(1.0f / 60.0f);
    s.world.destroy(clone);
    s.world.frame(1.0f / 60.0f);
  }
  bench::reportAllocations(state, before);
}
BENCHMARK(BM_CloneRunAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
