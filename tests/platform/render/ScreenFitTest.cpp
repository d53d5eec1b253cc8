#include "platform/render/ScreenFit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ScreenFit, APortraitGameKeepsItsShapeOnAWiderScreenAndFillsANarrowerOne) {
  struct Case {
    Vec2 screen;
    Rect area;
  };
  const Vec2 shape{1080, 1920};
  for (const Case& c : {
           Case{{540, 960}, {0, 0, 540, 960}},       // the game's own shape
           Case{{960, 540}, {328, 0, 304, 540}},     // landscape: bars at the sides
           Case{{1000, 1000}, {218, 0, 563, 1000}},  // square
           Case{{540, 1200}, {0, 0, 540, 1200}},     // a taller phone: all of it
           Case{{1081, 1920}, {0, 0, 1080, 1920}},   // a pixel wider: the spare pixel is a bar
       }) {
    const ScreenFit fit = fitPortrait(c.screen, shape);
    EXPECT_EQ(fit.area, c.area) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(fit.gameSize(), Vec2(c.area.width, c.area.height));
    EXPECT_EQ(fit.screen, c.screen);
  }
}

TEST(ScreenFit, ScreenPointsMapIntoTheGameAndPointsOnABarToItsNearestEdge) {
  const ScreenFit fit = fitPortrait({960, 540}, {1080, 1920});
  struct Case {
    Vec2 screen, game;
  };
  for (const Case& c : {
           Case{{480, 270}, {152, 270}},  // the middle of the game is the game's middle
           Case{{328, 0}, {0, 0}}, Case{{632, 540}, {304, 540}}, Case{{10, 100}, {0, 100}},  // left bar
           Case{{950, 100}, {304, 100}},                                                     // right bar
       })
    EXPECT_EQ(fit.toGame(c.screen), c.game) << c.screen.x << ", " << c.screen.y;
}

TEST(ScreenFit, ADegenerateShapeOrScreenLeavesTheWholeScreen) {
  EXPECT_EQ(fitPortrait({960, 540}, {0, 0}).area, (Rect{0, 0, 960, 540}));
  EXPECT_EQ(fitPortrait({0, 0}, {1080, 1920}).area, (Rect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
