/*
 * Grows the bounding box in a glyph's header, in place, until it covers the points of the decoded
 * outline.
 */
#include "platform/text/FontOutline.h"

#include <algorithm>

namespace engine {

namespace {
int read16(const std::uint8_t* p) { return static_cast<std::int16_t>((p[0] << 8) | p[1]); }
void write16(std::uint8_t* p, int v) {
  p[0] = static_cast<std::uint8_t>(static_cast<unsigned>(v) >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
}  // namespace

void fitBoxToOutline(const stbtt_fontinfo& info, int glyph, std::uint8_t* header) {
  // Starting from the stored box means it can only grow.
  int box[4] = {read16(header + 2), read16(header + 4), read16(header + 6), read16(header + 8)};
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
  const auto hold = [&](int x, int y) {
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
  };
  for (int i = 0; i < count; ++i) {
    hold(vertices[i].x, vertices[i].y);
    // A quadratic curve stays within the triangle of its end points and control point, so holding
    // the control point covers the whole curve.
    if (vertices[i].type == STBTT_vcurve) hold(vertices[i].cx, vertices[i].cy);
  }
  stbtt_FreeShape(&info, vertices);
  for (int i = 0; i < 4; ++i) write16(header + 2 + 2 * i, box[i]);
}

}  // namespace engine
