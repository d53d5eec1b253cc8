// The render scale fed frame spacings by hand, or by a model GPU from the scale it draws at: late
// frames lower it, frames on time raise it again, it never goes above the screen's pixels or below
// its floor, and lowering that does not help is undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderScale.h"

namespace {

using engine::RenderScale;

constexpr double kOnTime = 1.0 / 60.0, kLate = 1.0 / 30.0;

// Settings that judge from the first frame on.
RenderScale::Settings fromTheStart() {
  RenderScale::Settings settings;
  settings.startFrames = 0;
  return settings;
}

// Feeds `frames` spacings of `seconds` and returns the scale after each.
std::vector<float> feed(RenderScale& scale, double seconds, int frames) {
  std::vector<float> seen;
  for (int i = 0; i < frames; ++i) {
    scale.frameTook(seconds);
    seen.push_back(scale.scale());
  }
  return seen;
}

TEST(RenderScale, FramesOnTimeKeepTheScreensOwnPixels) {
  RenderScale scale;
  for (float s : feed(scale, kOnTime, 600)) ASSERT_EQ(s, 1.0f);
}

// A GPU whose frame takes a fixed part and a part per pixel, shown at the next 60 Hz refresh.
struct Gpu {
  double fixedSeconds, fullScreenSeconds;
  double spacing(float scale) const {
    const double work = fixedSeconds + fullScreenSeconds * scale * scale;
    return std::ceil(work / kOnTime - 1e-9) * kOnTime;
  }
};

// Runs `frames` frames on `gpu`, each frame's spacing from the scale it was drawn at.
std::vector<float> play(RenderScale& scale, const Gpu& gpu, int frames) {
  std::vector<float> seen;
  for (int i = 0; i < frames; ++i) {
    const float drawnAt = scale.scale();
    scale.frameTook(gpu.spacing(drawnAt));
    seen.push_back(scale.scale());
  }
  return seen;
}

TEST(RenderScale, AGpuTooSlowForTheScreensPixelsGetsFewerUntilFramesComeOnTimeAndTheScreensOwnOnceItKeepsUp) {
  const RenderScale::Settings settings = fromTheStart();
  RenderScale scale(settings);
  const Gpu slow{0.006, 0.030};  // 36 ms at full scale: every frame misses two refreshes
  const std::vector<float> down = play(scale, slow, 60 * settings.windowFrames);
  // One step a window, never more, never below the floor.
  EXPECT_EQ(down[static_cast<std::size_t>(settings.windowFrames) - 2], 1.0f);
  EXPECT_FLOAT_EQ(down[static_cast<std::size_t>(settings.windowFrames) - 1], settings.factor);
  for (std::size_t i = 1; i < down.size(); ++i) {
    ASSERT_GE(down[i], down[i - 1] * settings.factor * 0.999f) << "frame " << i;
    ASSERT_GE(down[i], settings.lowest) << "frame " << i;
  }
  // It settles on the largest level whose frames come on time: 0.84^3 (0.59, 16.6 ms).
  const float settled = down.back();
  EXPECT_NEAR(settled, std::pow(settings.factor, 3.0f), 1e-4f);
  EXPECT_LE(slow.spacing(settled), kOnTime + 1e-9);
  int lateAtTheEnd = 0;
  for (std::size_t i = down.size() - 10 * static_cast<std::size_t>(settings.windowFrames); i < down.size(); ++i)
    lateAtTheEnd += slow.spacing(down[i]) > settings.lateSeconds ? 1 : 0;
  EXPECT_LT(lateAtTheEnd, 10 * settings.lateFrames) << "tries above it are few and short";

  const Gpu fast{0.004, 0.010};  // the same game with a fast GPU: on time at full scale
  const std::vector<float> up = play(scale, fast, 60 * settings.windowFrames);
  for (std::size_t i = 1; i < up.size(); ++i) {
    ASSERT_GE(up[i], up[i - 1]) << "frames on time never lower it";
    ASSERT_LE(up[i], 1.0f) << "never above the screen's pixels";
  }
  EXPECT_EQ(up.back(), 1.0f) << "back to the screen's own pixels, exactly";
}

TEST(RenderScale, FramesLateWhateverThePixelsTryTheFloorComeBackAndTryLessAndLessOften) {
  const RenderScale::Settings settings = fromTheStart();
  RenderScale scale(settings);
  const Gpu busyCpu{0.030, 0.002};  // late at any scale
  const std::vector<float> seen = play(scale, busyCpu, 400 * settings.windowFrames);
  EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 1.0f) << "it tries";
  EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), settings.lowest) << "all the way down";
  std::vector<std::size_t> tries;  // frames where a try starts
  for (std::size_t i = 1; i < seen.size(); ++i)
    if (seen[i] < 1.0f && seen[i - 1] == 1.0f) tries.push_back(i);
  ASSERT_GE(tries.size(), 4u);
  for (std::size_t i = 2; i < tries.size(); ++i) EXPECT_GE(tries[i] - tries[i - 1], tries[i - 1] - tries[i - 2]) << "try " << i;
  const auto lowered = static_cast<double>(std::count_if(seen.begin(), seen.end(), [](float s) { return s < 1.0f; }));
  EXPECT_LT(lowered / static_cast<double>(seen.size()), 0.2) << "the picture is mostly at the screen's pixels";
  const auto lastHalf =
      std::count_if(seen.begin() + static_cast<std::ptrdiff_t>(seen.size() / 2), seen.end(), [](float s) { return s < 1.0f; });
  EXPECT_LT(static_cast<double>(lastHalf) / static_cast<double>(seen.size() / 2), 0.15);
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST(RenderScale, TheFirstFramesAreNotJudged) {
  const RenderScale::Settings settings;
  RenderScale scale(settings);
  for (float s : feed(scale, kLate, settings.startFrames + settings.windowFrames - 1)) ASSERT_EQ(s, 1.0f);
  scale.frameTook(kLate);
  EXPECT_LT(scale.scale(), 1.0f) << "a window of late frames after them";
}

// A GPU that stretches the picture slower than it draws the screen's pixels (a software GL with
// a slow scaled copy): frames come late now and then at full scale, and always below it.
TEST(RenderScale, AStepDownThatMakesFramesLaterIsUndoneAtOnceAndTriedLessAndLessOften) {
  const RenderScale::Settings settings = fromTheStart();
  RenderScale scale(settings);
  std::vector<float> seen;
  for (int i = 0; i < 2000 * settings.windowFrames; ++i) {
    const bool hitch = i % settings.windowFrames < settings.lateFrames;  // a window's worth of late frames now and then
    const double spacing = scale.scale() < 1.0f ? 0.05 : (hitch && (i / settings.windowFrames) % 3 == 0 ? kLate : kOnTime);
    scale.frameTook(spacing);
    seen.push_back(scale.scale());
  }
  std::vector<std::size_t> tries, lengths;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] < 1.0f && seen[i - 1] == 1.0f) tries.push_back(i);
    if (seen[i] == 1.0f && seen[i - 1] < 1.0f) lengths.push_back(i - tries.back());
  }
  ASSERT_GE(tries.size(), 4u);
  for (std::size_t length : lengths)
    EXPECT_EQ(length, static_cast<std::size_t>(settings.windowFrames)) << "one window below, no more";
  for (std::size_t i = 2; i < tries.size(); ++i) EXPECT_GE(tries[i] - tries[i - 1], tries[i - 1] - tries[i - 2]) << "try " << i;
  const auto lowered = std::count_if(seen.begin(), seen.end(), [](float s) { return s < 1.0f; });
  EXPECT_LT(static_cast<double>(lowered) / static_cast<double>(seen.size()), 0.02);
}

// What moves it and what does not, a window at a time.
struct Case {
  const char* what;
  std::vector<double> spacings;  // repeated until 10 windows are fed
  bool lowers;
};

class RenderScaleCases : public testing::TestWithParam<Case> {};

TEST_P(RenderScaleCases, LowersOnlyForFramesALateShareOfTheTime) {
  const RenderScale::Settings settings = fromTheStart();
  RenderScale scale(settings);
  const Case& c = GetParam();
  float least = 1.0f;
  for (int i = 0; i < 10 * settings.windowFrames; ++i) {
    scale.frameTook(c.spacings[static_cast<std::size_t>(i) % c.spacings.size()]);
    least = std::min(least, scale.scale());
  }
  if (c.lowers) EXPECT_LT(least, 1.0f) << c.what;
  else EXPECT_EQ(least, 1.0f) << c.what;
}

std::vector<double> oneLateIn(int n, double late = kLate) {
  std::vector<double> v(static_cast<std::size_t>(n), kOnTime);
  v[0] = late;
  return v;
}

INSTANTIATE_TEST_SUITE_P(Table, RenderScaleCases,
                         testing::Values(Case{"one late frame in a window", oneLateIn(20), false},
                                         Case{"three late frames in a window", oneLateIn(7), false},
                                         Case{"four late frames in a window", oneLateIn(5), true},
                                         Case{"just over the budget every frame", {0.0176}, true},
                                         Case{"just within it every frame", {0.0175}, false},
                                         Case{"a 120 Hz display", {1.0 / 120.0}, false},
                                         Case{"pauses and loads of over half a second", oneLateIn(2, 0.6), false},
                                         Case{"spacings that are no time", oneLateIn(2, -1.0), false}),
                         [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// A GPU that keeps up at one level and not at the one above it: each failed climb makes the next
// wait twice as long, up to the most patience; a climb that holds brings the first one back.
TEST(RenderScale, AClimbThatComesLateAgainWaitsLongerBeforeTheNext) {
  const RenderScale::Settings settings = fromTheStart();
  RenderScale scale(settings);
  feed(scale, kLate, settings.windowFrames);
  ASSERT_LT(scale.scale(), 1.0f);
  const float low = scale.scale();
  std::vector<int> waits;  // frames on time before each climb
  for (int climb = 0; climb < 7; ++climb) {
    int frames = 0;
    while (scale.scale() == low && frames < 100 * settings.windowFrames) {
      scale.frameTook(kOnTime);
      ++frames;
    }
    ASSERT_EQ(scale.scale(), 1.0f) << "climb " << climb;
    waits.push_back(frames);
    feed(scale, kLate, settings.windowFrames);  // the full scale comes late at once
    ASSERT_EQ(scale.scale(), low);
  }
  EXPECT_EQ(waits[0], 40) << "two windows of 20 frames on time, two thirds of a second at 60 Hz";
  for (std::size_t i = 1; i < waits.size(); ++i)
    EXPECT_EQ(waits[i], std::min(waits[i - 1] * 2, settings.mostPatience * settings.windowFrames)) << i;

  // Now the full scale holds: the patience is back to the first after the climb lasted.
  feed(scale, kOnTime, 100 * settings.windowFrames);
  ASSERT_EQ(scale.scale(), 1.0f);
  feed(scale, kLate, settings.windowFrames);
  int frames = 0;
  while (scale.scale() < 1.0f && frames < 100 * settings.windowFrames) {
    scale.frameTook(kOnTime);
    ++frames;
  }
  EXPECT_EQ(frames, settings.firstPatience * settings.windowFrames);
}

TEST(RenderScale, AFixedScaleIgnoresFrameTimesAndNeverGoesAboveOne) {
  RenderScale scale(fromTheStart());
  scale.fix(0.3f);
  for (float s : feed(scale, kLate, 400)) ASSERT_EQ(s, 0.3f);
  for (float s : feed(scale, kOnTime, 400)) ASSERT_EQ(s, 0.3f);
  scale.fix(2.0f);
  EXPECT_EQ(scale.scale(), 1.0f);
  scale.follow();
  feed(scale, kLate, 20);
  EXPECT_LT(scale.scale(), 1.0f);
}

}  // namespace
