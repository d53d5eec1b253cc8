// The 3D scene drawn at a lower render scale in a real window: the scene comes out softer, the
// UI exactly as at full scale, and the game plays the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Image.h"
#include "XServer.h"

namespace {

using apptest::Image;

constexpr int kWidth = 540, kHeight = 960;
// Autopilot play with traffic near and the HUD bar across the top (see docs/play.png).
constexpr int kFrames = 1400;

struct Shot {
  Image image;
  std::string trace;
};

Shot shoot(const std::string& scale) {
  const std::string png = apptest::tempFile("scale" + scale + ".png"), trace = apptest::tempFile("scale" + scale + ".jsonl");
  const auto run = apptest::runInWindow("--input autopilot --frames " + std::to_string(kFrames) + " --render-scale " + scale +
                                        " --screenshot '" + png + "' --trace '" + trace + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  Shot shot{Image::load(png), {}};
  std::ifstream in(trace, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  shot.trace = text.str();
  std::remove(png.c_str());
  std::remove(trace.c_str());
  return shot;
}

// Hard edges across a band of rows: neighbouring pixels far apart in colour. An edge drawn at
// fewer pixels and stretched turns into a ramp over several.
double sharpness(const Image& image, int fromY, int toY) {
  int edges = 0, count = 0;
  for (int y = fromY; y < toY; ++y)
    for (int x = 1; x < image.width; ++x) {
      edges += apptest::colorDistance(image.at(x, y), image.at(x - 1, y)) > 0.3f ? 1 : 0;
      ++count;
    }
  return static_cast<double>(edges) / count;
}

// Share of the pixels of rows [fromY, toY) the same in both images.
double sameShare(const Image& a, const Image& b, int fromY, int toY) {
  int same = 0, count = 0;
  for (int y = fromY; y < toY; ++y)
    for (int x = 0; x < a.width; ++x) {
      same += apptest::colorDistance(a.at(x, y), b.at(x, y)) < 0.01f ? 1 : 0;
      ++count;
    }
  return static_cast<double>(same) / count;
}

TEST(ScaledPicture, ALowerScaleSoftensTheSceneKeepsTheUiSharpAndNeverChangesTheGame) {
  REQUIRE_X_SERVER();
  const Shot full = shoot("1"), half = shoot("0.5"), quarter = shoot("0.25");
  ASSERT_EQ(full.image.width, kWidth);
  ASSERT_EQ(full.image.height, kHeight);
  ASSERT_EQ(half.image.width, kWidth) << "the picture fills the window at any scale";
  ASSERT_EQ(quarter.image.height, kHeight);

  // The road and traffic: rows from a tenth of the height to three quarters (y from the bottom).
  const int sceneFrom = kHeight / 10, sceneTo = kHeight * 3 / 4;
  const double sharpFull = sharpness(full.image, sceneFrom, sceneTo), sharpHalf = sharpness(half.image, sceneFrom, sceneTo),
               sharpQuarter = sharpness(quarter.image, sceneFrom, sceneTo);
  EXPECT_LT(sharpHalf, sharpFull * 0.9) << "half the pixels per side soften the scene";
  EXPECT_LT(sharpQuarter, sharpHalf * 0.9) << "a quarter softens it more";
  // Still the same scene, stretched over the whole game: most pixels keep their colour.
  EXPECT_GT(apptest::differingShare(full.image, half.image, 0.2f), 0.0);
  EXPECT_LT(apptest::differingShare(full.image, half.image, 0.2f), 0.2);
  EXPECT_LT(apptest::differingShare(full.image, quarter.image, 0.2f), 0.3);

  // The HUD bar across the top is UI over nothing of the scene: pixel for pixel the same.
  const int barFrom = kHeight - kHeight / 15;
  EXPECT_GT(sameShare(full.image, half.image, barFrom, kHeight), 0.999);
  EXPECT_GT(sameShare(full.image, quarter.image, barFrom, kHeight), 0.999);

  ASSERT_FALSE(full.trace.empty());
  EXPECT_TRUE(half.trace == full.trace) << "the game never sees the render scale";
  EXPECT_TRUE(quarter.trace == full.trace) << "the game never sees the render scale";
}

}  // namespace
