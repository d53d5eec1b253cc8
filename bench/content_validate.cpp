// Loading and validating content as it grows: every shape here should cost about n (or n log n),
// not n squared. Read the per-object figure across the sizes: flat is linear.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "platform/content/ContentLibrary.h"

namespace {

using Files = std::map<std::string, std::string>;
const std::string kProject = R"({"startScene": "S"})";

// A template of a root and `children` child objects.
std::string templateText(int children, const std::string& extraKey = "") {
  std::string s = R"({"name": "Box")" + extraKey + R"(, "children": [)";
  for (int i = 0; i < children; ++i) s += std::string(i ? ", " : "") + R"({"name": "Part", "position": [1, 2, 3]})";
  return s + "]}";
}

std::string instances(const std::string& templateName, int count) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < count; ++i) s += std::string(i ? ", " : "") + R"({"template": ")" + templateName + R"("})";
  return s + "]}";
}

void report(benchmark::State& state, double objects) {
  state.counters["objects"] = objects;
  state.counters["per_object"] =
      benchmark::Counter(objects * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// n templates, each with one error: every error of every file is listed once.
void BM_ValidateBrokenTemplates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Files templates;
  for (int i = 0; i < n; ++i) templates["T" + std::to_string(i)] = templateText(4, R"(, "colour": )" + std::to_string(i));
  const auto lib = engine::ContentLibrary::fromText(kProject, {{"S", R"({"objects": []})"}}, templates);
  for (auto _ : state) {
    const auto errors = lib->validate();
    if (errors.size() != static_cast<std::size_t>(n)) state.SkipWithError("wrong error count");
  }
  report(state, 5.0 * n);
}
BENCHMARK(BM_ValidateBrokenTemplates)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

// One scene of n instances of a broken template.
void BM_ValidateInstancesOfABrokenTemplate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto lib =
      engine::ContentLibrary::fromText(kProject, {{"S", instances("Box", n)}}, {{"Box", templateText(20, R"(, "colour": 1)")}});
  for (auto _ : state) benchmark::DoNotOptimize(lib->validate());
  report(state, 21.0 * n);
}
BENCHMARK(BM_ValidateInstancesOfABrokenTemplate)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

// n scenes and n templates, each template made of the one before (up to ten deep), each scene an
// instance of one of them.
void BM_ValidateScenesOfNestedTemplates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Files templates, scenes;
  for (int i = 0; i < n; ++i) {
    const std::string part = i % 10 ? R"(, {"template": "T)" + std::to_string(i - 1) + R"("})" : "";
    templates["T" + std::to_string(i)] = R"({"name": "Box", "children": [{"name": "Part"})" + part + "]}";
    scenes[i ? "S" + std::to_string(i) : "S"] = instances("T" + std::to_string(i), 1);
  }
  const auto lib = engine::ContentLibrary::fromText(kProject, scenes, templates);
  for (auto _ : state)
    if (!lib->validate().empty()) state.SkipWithError("errors");
  report(state, 2.0 * n);
}
BENCHMARK(BM_ValidateScenesOfNestedTemplates)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMillisecond);

// Reading the text of one scene of n objects.
void BM_LoadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string scene = R"({"objects": [)";
  for (int i = 0; i < n; ++i)
    scene += std::string(i ? ", " : "") + R"({"id": "o)" + std::to_string(i) + R"(", "position": [1, 2, 3]})";
  scene += "]}";
  for (auto _ : state) benchmark::DoNotOptimize(engine::ContentLibrary::fromText(kProject, {{"S", scene}}, {}));
  report(state, n);
}
BENCHMARK(BM_LoadScene)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
