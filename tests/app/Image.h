#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace apptest {

// An RGBA image read from a PNG, rows top first.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  // Empty when the file cannot be read.
  static Image load(const std::string& path);
  bool empty() const { return pixels.empty(); }
  // The pixel at (x, y) with y counted from the bottom, as screen points are.
  engine::Color at(int x, int y) const;
  // Share of the pixels of a screen rectangle (origin bottom left) that pass a test.
  template <class F>
  double share(const engine::Rect& area, F&& test) const {
    int total = 0, passing = 0;
    for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
      for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        ++total;
        passing += test(at(x, y)) ? 1 : 0;
      }
    return total ? static_cast<double>(passing) / total : 0.0;
  }
};

// Share of the pixels that differ by more than `threshold` between two images of one size.
double differingShare(const Image& a, const Image& b, float threshold);

// How far apart two colours are: the largest channel difference (0 to 1).
float colorDistance(const engine::Color& a, const engine::Color& b);

}  // namespace apptest
