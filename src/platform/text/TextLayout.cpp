/*
 * Turns UTF-8 text into positioned glyph quads in two passes. placeAlongLines decodes the text and
 * sets the characters along lines that start at x = 0, moving a tail to a new line when it wraps.
 * layoutText then shifts the lines into the rectangle, which has to wait because alignment needs
 * the final line widths and line count. Until that second pass, corners are relative to the line
 * start and baseline. The working state lives in the TextLayout passed in, which is cleared first.
 */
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

// Trailing blanks do not count, so they do not push centred or right-aligned text aside; a line of
// blanks has width 0.
float lastVisibleEnd(const TextLayout& out, int first, int count) {
  for (int k = first + count - 1; k >= first; --k)
    if (out.characters[k].visible) return out.characters[k].penX + out.characters[k].advance;
  return 0.0f;
}

// Moves the characters from `breakAt` on to a new line starting at x = 0; returns the shift.
float wrapBefore(TextLayout& out, int breakAt) {
  // Example with advances of 10, no kerning and a wrap width of 45: in "ab cd" the d ends at 50,
  // so the break falls before c. The first line keeps 3 characters and width 20, c and d move from
  // 30 and 40 to 0 and 10, and the caller's pen drops from 50 to 20.
  const int end = static_cast<int>(out.characters.size());
  LaidOutLine& old = out.lines.back();
  old.characterCount = breakAt - old.firstCharacter;
  old.width = lastVisibleEnd(out, old.firstCharacter, old.characterCount);
  LaidOutLine next;
  next.firstCharacter = breakAt;
  next.characterCount = end - breakAt;
  const int lineIndex = static_cast<int>(out.lines.size());
  const float shift = out.characters[breakAt].penX;
  for (int k = breakAt; k < end; ++k) {
    LaidOutCharacter& ch = out.characters[k];
    ch.penX -= shift;
    ch.lineIndex = lineIndex;
    if (ch.visible)
      for (Vec2& corner : ch.corners) corner.x -= shift;
  }
  next.width = lastVisibleEnd(out, breakAt, next.characterCount);
  // Appended last: growing the vector can invalidate `old`, and the caller's reference to its line
  // too.
  out.lines.push_back(next);
  return shift;
}

// First pass: characters along their lines with the pen starting at x = 0.
void placeAlongLines(const Font& font, std::string_view text, const LayoutSettings& s, TextLayout& out) {
  const float size = s.fontSize;
  const float wrapWidth = s.rect.width - s.margins.left - s.margins.right;
  const float tabAdvance = 4.0f * font.glyphOrFallback(U' ').advance;
  char32_t previous = 0;
  int lastBlank = -1;  // the latest place on the current line where wrapping may break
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
      // Kerning moves the pen before the character is placed, so penX and the quad include it.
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
        // y grows upwards but v grows downwards, so the bottom corners take uvMax.y.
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
    const int index = static_cast<int>(out.characters.size());
    out.characters.push_back(ch);
    // A line's first character never wraps, or a box narrower than one glyph would leave empty
    // lines behind.
    if (s.wordWrap && ch.visible && line.characterCount > 1 && ch.penX + ch.advance > wrapWidth) {
      // Break after the last blank; a word wider than the box breaks before this character.
      pen -= wrapBefore(out, lastBlank >= 0 ? lastBlank + 1 : index);
      lastBlank = -1;
    }
    if (c == U' ' || c == U'\t') lastBlank = index;
    if (c == U'\n') {
      // The break was already counted on the line it ends; text ending in a break therefore gets
      // one more, empty line.
      startLine(out);
      pen = 0.0f;
      previous = 0;
      lastBlank = -1;
    }
  }
}

}  // namespace

void layoutText(const Font& font, std::string_view text, const LayoutSettings& s, TextLayout& out) {
  out.clear();
  // Past this point there is at least one line, so lines.size() - 1 below cannot wrap around.
  if (text.empty()) return;
  const float size = s.fontSize;
  placeAlongLines(font, text, s, out);

  const FontMetrics& m = font.metrics();
  const float ascent = m.ascent * size, descent = m.descent * size;
  const float lineHeight = m.lineHeight() * size * s.lineSpacing;
  const float innerLeft = s.rect.xMin() + s.margins.left, innerRight = s.rect.xMax() - s.margins.right;
  const float innerTop = s.rect.yMax() - s.margins.top, innerBottom = s.rect.yMin() + s.margins.bottom;
  // Example: ascent 8, descent -2, line height 11 and two lines give 8 + 2 + 11 = 21. Centred
  // between 0 and 41, the block top is 31 and the baselines are 23 and 12.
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
