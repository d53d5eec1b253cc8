// Loading a 1,000-object scene from JSON, and the shipped content from disk.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace {

class BenchProp : public engine::Component {
  ENGINE_COMPONENT(BenchProp, 0)
 public:
  float speed = 0.0f;
  int count = 0;
  std::string label;
  engine::Vec3 offset{0.0f};
  engine::Color tint;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<BenchProp> peer;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchProp, [](engine::Fields<BenchProp>& f) {
  f.field("speed", &BenchProp::speed);
  f.field("count", &BenchProp::count);
  f.field("label", &BenchProp::label);
  f.field("offset", &BenchProp::offset);
  f.field("tint", &BenchProp::tint);
  f.field("target", &BenchProp::target);
  f.field("peer", &BenchProp::peer);
})

namespace {

// 100 roots with 9 children each; every object has a transform and a component with seven
// fields, two of them references to other objects of the file.
std::string sceneText() {
  std::string s = "{\"objects\": [\n";
  int id = 0;
  auto object = [&](int self, int other) {
    const std::string n = std::to_string(self);
    return "{\"id\": \"o" + n + "\", \"name\": \"Object" + n + "\", \"position\": [" + n + ", 0, 1], \"rotation\": [0, " + n +
           ", 0], \"components\": [{\"type\": \"BenchProp\", \"speed\": 1.5, \"count\": " + n +
           ", \"label\": \"prop\", \"offset\": [1, 2, 3], \"tint\": \"#FF8800\", \"target\": \"@o" + std::to_string(other) +
           "\", \"peer\": \"@o" + std::to_string(other) + "\"}]";
  };
  for (int r = 0; r < 100; ++r) {
    const int root = id++;
    s += (r ? ",\n" : "") + object(root, (root + 10) % 1000) + ", \"children\": [";
    for (int c = 0; c < 9; ++c) {
      const int child = id++;
      s += (c ? ", " : "") + object(child, root) + "}";
    }
    s += "]}";
  }
  return s + "\n]}";
}

const std::string& text() {
  static const std::string t = sceneText();
  return t;
}

std::shared_ptr<engine::ContentLibrary> content() {
  return engine::ContentLibrary::fromText(R"({"startScene": "Big"})", {{"Big", text()}}, {});
}

void clear(engine::World& world) {
  while (!world.roots().empty()) world.destroyImmediate(*world.roots().back());
}

// Objects, components and fields from already parsed JSON: what a scene load by name costs.
void BM_BuildScene1000(benchmark::State& state) {
  auto lib = content();
  engine::World world;
  lib->install(world);
  for (auto _ : state) {
    lib->buildScene(world, "Big");
    state.PauseTiming();
    if (world.objectCount() != 1000) state.SkipWithError("wrong object count");
    clear(world);
    state.ResumeTiming();
  }
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_BuildScene1000)->Unit(benchmark::kMillisecond);

// Parsing the text as well, as at start-up.
void BM_ParseAndBuildScene1000(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    auto lib = content();
    lib->install(world);
    lib->buildScene(world, "Big");
    state.PauseTiming();
    clear(world);
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(text().size());
}
BENCHMARK(BM_ParseAndBuildScene1000)->Unit(benchmark::kMillisecond);

// A reload by name: the old 1,000 objects go and the new ones come.
void BM_ReloadScene1000(benchmark::State& state) {
  auto lib = content();
  engine::World world;
  lib->install(world);
  world.loadSceneNow("Big");
  for (auto _ : state) world.loadSceneNow("Big");
}
BENCHMARK(BM_ReloadScene1000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The JSON library's share of the above.
void BM_ParseOnly1000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::Json::parse(text()));
}
BENCHMARK(BM_ParseOnly1000)->Unit(benchmark::kMillisecond);

// The shipped content as the game starts with it: every file read from disk and parsed, every
// scene and template validated.
void BM_LoadShippedContent(benchmark::State& state) {
  for (auto _ : state) {
    auto lib = engine::ContentLibrary::load(BR_DEFAULT_CONTENT_DIR);
    benchmark::DoNotOptimize(lib->validate());
  }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
