// Cost of laying out and rebuilding world-space texts, and proof that a rebuild of a text that
// has grown before allocates nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/text/Font.h"
#include "platform/text/WorldText.h"
#include "platform/text/WorldTextMesh.h"

namespace {

// The font is loaded on the first call and kept until the process ends, so the address
// BM_RebuildLabel hands to its mesh stays valid.
const engine::Font& font() {
  static const engine::Font f = engine::Font::loadFile(engine::kDefaultFontPath);
  return f;
}

// Calls loadFile directly instead of font(), whose static would load the file once and leave
// nothing to time.
void BM_FontLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::Font::loadFile(engine::kDefaultFontPath));
}
BENCHMARK(BM_FontLoad)->Unit(benchmark::kMillisecond);

void BM_LayoutHudLine(benchmark::State& state) {
  // Kept outside the loop so each pass lays out into the same object and can reuse what earlier
  // passes grew.
  engine::TextLayout layout;
  engine::LayoutSettings settings;
  settings.rect = engine::Rect{0, 0, 400, 120};
  settings.horizontal = engine::HorizontalAlignment::center;
  for (auto _ : state) {
    engine::layoutText(font(), "LEVEL12  09:50", settings, layout);
    benchmark::DoNotOptimize(layout.characters.data());
  }
}
BENCHMARK(BM_LayoutHudLine);

void BM_RebuildLabel(benchmark::State& state) {
  engine::WorldTextMesh mesh(&font());
  mesh.setRect(engine::Rect{-10, -2, 20, 4});
  mesh.setFontSize(2.0f);
  const char* texts[] = {"+1sec", "-3sec\nBad!"};
  // The longer, two-line text is built before the count starts, so growing to its size isn't
  // charged to the loop.
  mesh.setText(texts[1]);
  mesh.rebuild();
  int i = 0;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    // i & 1 runs 0, 1, 0, ...: the first pass replaces "-3sec\nBad!" with "+1sec", and each later
    // one changes the text again.
    mesh.setText(texts[i++ & 1]);
    mesh.rebuild();
    benchmark::DoNotOptimize(mesh.rendered(0).positions.data());
  }
  bench::reportAllocations(state, before);
}
BENCHMARK(BM_RebuildLabel);

// A frame with labels whose texts keep changing between two values, as the countdown's do.
void BM_FrameWithChangingWorldTexts(benchmark::State& state) {
  engine::World world;
  std::vector<engine::WorldText*> texts;
  for (int i = 0; i < 20; ++i) {
    auto& text = world.createObject("Label" + std::to_string(i)).addComponent<engine::WorldText>();
    text.setText("10:00");
    texts.push_back(&text);
  }
  const char* values[] = {"09:99", "10:00"};
  // These frames run before the count is read, which keeps the new labels' first steps out of it.
  for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
  int n = 0;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    // Starts with "09:99" over the initial "10:00", so all 20 labels get a different text each
    // frame.
    for (engine::WorldText* text : texts) text->setText(values[n & 1]);
    ++n;
    world.frame(1.0f / 60.0f);
  }
  bench::reportAllocations(state, before, "allocs/frame");
}
BENCHMARK(BM_FrameWithChangingWorldTexts);

}  // namespace
