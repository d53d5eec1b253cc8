// Frames of a screen UI: 40 buttons with labels, a finger tapping and dragging across them, one
// label rewritten every frame (a countdown) and every label and rectangle read as a renderer
// would. Reports heap allocations per frame (goal: none in a steady frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTraversal.h"

namespace {

using namespace engine;

struct Menu {
  World world;
  UiSystem& ui = world.system<UiSystem>();
  std::vector<UiText*> labels;
  int clicks = 0;

  explicit Menu(int buttons) {
    SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<UiRect>();
    canvas.addComponent<UiCanvas>();
    for (int i = 0; i < buttons; ++i) {
      SceneObject& b = world.createObject("Button", &canvas.transform());
      UiRect& r = b.addComponent<UiRect>();
      r.anchorLowerLeft = r.anchorUpperRight = {0.5f, 0.0f};
      r.offsetFromAnchors = {0.0f, 40.0f + 45.0f * static_cast<float>(i), 0.0f};
      r.sizeBeyondAnchors = {600.0f, 40.0f};
      b.addComponent<UiImage>();
      b.addComponent<Button>().clicked.add([this] { ++clicks; });
      SceneObject& l = world.createObject("Label", &b.transform());
      UiRect& lr = l.addComponent<UiRect>();
      lr.anchorLowerLeft = {0.0f, 0.0f};
      lr.anchorUpperRight = {1.0f, 1.0f};
      lr.sizeBeyondAnchors = {0.0f, 0.0f};
      UiText& text = l.addComponent<UiText>();
      text.text = "Level " + std::to_string(i);
      text.horizontalAlignment = HorizontalAlignment::center;
      labels.push_back(&text);
    }
  }
};

void BM_UiFrame(benchmark::State& state) {
  Menu menu(40);
  char countdown[8];
  float drawn = 0.0f;
  auto frame = [&](int n) {
    // A tap every 4 frames, a drag every 16; the finger walks up the column of buttons.
    const float y = 60.0f + static_cast<float>((n / 16) % 40) * 45.0f;
    const int phase = n % 16;
    const Vec2 at{540.0f + (phase >= 8 ? 6.0f * static_cast<float>(phase - 8) : 0.0f), y};
    if (phase % 4 == 0 && phase < 8) menu.ui.feedPointer(PointerSample{0, at, PointerPhase::pressed});
    else if (phase % 4 == 1 && phase < 8) menu.ui.feedPointer(PointerSample{0, at, PointerPhase::released});
    else if (phase == 8) menu.ui.feedPointer(PointerSample{0, at, PointerPhase::pressed});
    else if (phase == 15) menu.ui.feedPointer(PointerSample{0, at, PointerPhase::released});
    else if (phase > 8) menu.ui.feedPointer(PointerSample{0, at, PointerPhase::held});
    else menu.ui.feedPointer(std::nullopt);
    std::snprintf(countdown, sizeof countdown, "%02d:%02d", 30 - (n / 60) % 30, 99 - n % 100);
    menu.labels.front()->text = countdown;
    menu.world.frame(1.0f / 60.0f);
    forEachScreenRect(menu.world, [&](UiRect& rect, const UiPlacement& p, const UiPlacement*) {
      drawn += p.corners()[2].x;
      if (const UiText* text = rect.getComponent<UiText>()) drawn += static_cast<float>(text->layout().characters.size());
    });
  };
  for (int n = 0; n < 64; ++n) frame(n);  // grow every buffer once
  int n = 64;
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) frame(n++);
  bench::reportAllocations(state, before, "allocs/frame");
  state.counters["clicks"] = static_cast<double>(menu.clicks);
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_UiFrame);

// The hit test alone over the same menu.
void BM_UiHitTest(benchmark::State& state) {
  Menu menu(40);
  float y = 0.0f;
  for (auto _ : state) {
    y = y > 1900.0f ? 0.0f : y + 7.0f;
    benchmark::DoNotOptimize(topmostPointerTarget(menu.world, {540.0f, y}));
  }
}
BENCHMARK(BM_UiHitTest);

}  // namespace
