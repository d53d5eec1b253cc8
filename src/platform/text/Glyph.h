#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

// Font-wide vertical metrics in em units (multiply by the font size). y up: descent is negative.
struct FontMetrics {
  float ascent = 0.0f;
  float descent = 0.0f;
  float lineGap = 0.0f;
  float lineHeight() const { return ascent - descent + lineGap; }
};

// Where a glyph's bitmap sits in the atlas, in pixels of its page.
struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// One rasterised glyph. Sizes are in em units; the quad includes the atlas padding so its UVs
// cover the whole bitmap cell.
struct Glyph {
  char32_t codepoint = 0;
  float advance = 0.0f;    // pen movement after the glyph
  Vec2 bearing{0.0f};      // quad's left edge and top edge relative to the pen on the baseline
  Vec2 size{0.0f};         // quad width and height
  bool hasBitmap = false;  // false for blanks such as the space
  int page = 0;
  AtlasRect rect;
  Vec2 uvMin{0.0f};  // top-left of the cell; v follows bitmap rows (row 0 is v = 0)
  Vec2 uvMax{0.0f};  // bottom-right of the cell
};

// A single-channel coverage bitmap, row after row, row 0 first.
struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace engine
