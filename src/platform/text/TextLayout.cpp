#include "platform/text/TextLayout.h"

#include "platform/text/Font.h"
#include "platform/text/Utf8.h"

namespace engine {

namespace {

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

void startLine(TextLayout& out) {
  LaidOutLine line;
  line.firstCharacter = static_cast<int>(out.characters.size());
  out.lines.push_back(line);
}

// First pass: characters along their lines with the pen starting at x = 0.
void placeAlongLines(const Font& font, std::string_view text, float size, TextLayout& out) {
  const float tabAdvance = 4.0f * font.glyphOrFallback(U' ').advance;
  char32_t previous = 0;
  startLine(out);
  float pen = 0.0f;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = decodeUtf8(text, pos);
    LaidOutCharacter ch;
    ch.codepoint = c;
    ch.lineIndex = static_cast<int>(out.lines.size()) - 1;
    if (isControl(c)) {
      ch.advance = c == U'\t' ? tabAdvance * size : 0.0f;
      ch.penX = pen;
      previous = 0;
    } else {
      const Glyph& glyph = font.glyphOrFallback(c);
      if (previous != 0) pen += font.kerning(previous, c) * size;
      ch.penX = pen;
      ch.advance = glyph.advance * size;
      ch.visible = glyph.hasBitmap;
      ch.page = glyph.page;
      if (ch.visible) {
        const float left = pen + glyph.bearing.x * size, top = glyph.bearing.y * size;
        const float right = left + glyph.size.x * size, bottom = top - glyph.size.y * size;
        ch.corners[kBottomLeft] = Vec2(left, bottom);
        ch.corners[kTopLeft] = Vec2(left, top);
        ch.corners[kTopRight] = Vec2(right, top);
        ch.corners[kBottomRight] = Vec2(right, bottom);
        ch.uvs[kBottomLeft] = Vec2(glyph.uvMin.x, glyph.uvMax.y);
        ch.uvs[kTopLeft] = glyph.uvMin;
        ch.uvs[kTopRight] = Vec2(glyph.uvMax.x, glyph.uvMin.y);
        ch.uvs[kBottomRight] = glyph.uvMax;
      }
      previous = c;
    }
    pen += ch.advance;
    LaidOutLine& line = out.lines.back();
    if (ch.visible) line.width = ch.penX + ch.advance;
    ++line.characterCount;
    out.characters.push_back(ch);
    if (c == U'\n') {
      startLine(out);
      pen = 0.0f;
      previous = 0;
    }
  }
}

}  // namespace

void layoutText(const Font& font, std::string_view text, const LayoutSettings& s, TextLayout& out) {
  out.clear();
  if (text.empty()) return;
  const float size = s.fontSize;
  placeAlongLines(font, text, size, out);

  const FontMetrics& m = font.metrics();
  const float ascent = m.ascent * size, descent = m.descent * size;
  const float lineHeight = m.lineHeight() * size * s.lineSpacing;
  const float innerLeft = s.rect.xMin() + s.margins.left, innerRight = s.rect.xMax() - s.margins.right;
  const float innerTop = s.rect.yMax() - s.margins.top, innerBottom = s.rect.yMin() + s.margins.bottom;
  const float blockHeight = ascent - descent + lineHeight * static_cast<float>(out.lines.size() - 1);
  float blockTop = innerTop;
  if (s.vertical == VerticalAlignment::bottom) blockTop = innerBottom + blockHeight;
  if (s.vertical == VerticalAlignment::middle) blockTop = (innerTop + innerBottom + blockHeight) * 0.5f;

  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    LaidOutLine& line = out.lines[i];
    line.baselineY = blockTop - ascent - lineHeight * static_cast<float>(i);
    line.left = innerLeft;
    if (s.horizontal == HorizontalAlignment::center) line.left = (innerLeft + innerRight - line.width) * 0.5f;
    if (s.horizontal == HorizontalAlignment::right) line.left = innerRight - line.width;
    for (int k = line.firstCharacter; k < line.firstCharacter + line.characterCount; ++k) {
      LaidOutCharacter& ch = out.characters[k];
      ch.baselineY = line.baselineY;
      ch.penX += line.left;
      if (ch.visible) {
        for (Vec2& corner : ch.corners) corner += Vec2(line.left, line.baselineY);
      } else {
        const float x0 = ch.penX, x1 = ch.penX + ch.advance;
        const float y0 = line.baselineY + descent, y1 = line.baselineY + ascent;
        ch.corners[kBottomLeft] = Vec2(x0, y0);
        ch.corners[kTopLeft] = Vec2(x0, y1);
        ch.corners[kTopRight] = Vec2(x1, y1);
        ch.corners[kBottomRight] = Vec2(x1, y0);
      }
    }
  }
}

}  // namespace engine
