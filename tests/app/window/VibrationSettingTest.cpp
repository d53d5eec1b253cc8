// How a vibration shows in the window, by the player's settings: a glow at the edges and a jolt
// of the picture; --vibration off shows neither, --reduce-motion the glow without the jolt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Image.h"
#include "app/ProgramRun.h"
#include "app/XServer.h"

namespace {

using apptest::Image;

// Game over of the autopilot's first attempt: the very long vibration runs.
Image gameOver(const std::string& settings) {
  const std::string file = apptest::tempFile("shot.png");
  const auto run =
      apptest::runInWindow("--window 270x480 --input autopilot --frames 4500 --screenshot '" + file + "' " + settings);
  EXPECT_EQ(run.status, 0) << run.output;
  Image image = Image::load(file);
  std::remove(file.c_str());
  return image;
}

// Share of the pixels of an area that differ between two pictures.
double differing(const Image& a, const Image& b, const engine::Rect& area) {
  int total = 0, differ = 0;
  for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
    for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
      ++total;
      differ += apptest::colorDistance(a.at(x, y), b.at(x, y)) > 0.02f ? 1 : 0;
    }
  return static_cast<double>(differ) / total;
}

bool reddish(const engine::Color& c) { return c.r > 0.45f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }

TEST(VibrationSetting, OffShowsNoGlowNorJoltAndReducedMotionKeepsTheGlowWithoutTheJolt) {
  REQUIRE_X_SERVER();
  const Image on = gameOver(""), off = gameOver("--vibration off"), calm = gameOver("--reduce-motion");
  ASSERT_FALSE(on.empty() || off.empty() || calm.empty());
  // Below the game-over card and the result, where the frozen scene shows.
  const engine::Rect edge{0, 100, 6, 280}, middle{40, 40, 190, 50};
  EXPECT_GT(on.share(edge, reddish), 0.9) << "the glow at the left edge";
  EXPECT_GT(calm.share(edge, reddish), 0.9);
  EXPECT_LT(off.share(edge, reddish), 0.1);
  EXPECT_GT(differing(on, off, middle), 0.05) << "the jolt moves the picture";
  EXPECT_LT(differing(calm, off, middle), 0.001) << "no jolt with reduced motion";
}

}  // namespace
