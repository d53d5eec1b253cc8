#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {

class Font;

enum class HorizontalAlignment { left, center, right };
enum class VerticalAlignment { top, middle, bottom };

// Space kept free inside the text box; positive values shrink the area the text is laid out in.
struct Margins {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  friend bool operator==(const Margins&, const Margins&) = default;
};

struct LayoutSettings {
  float fontSize = 36.0f;  // em height in the units of the rectangle
  HorizontalAlignment horizontal = HorizontalAlignment::left;
  VerticalAlignment vertical = VerticalAlignment::top;
  Rect rect;  // the text box, y up
  Margins margins;
  float lineSpacing = 1.0f;  // multiplies the font's line height
  bool wordWrap = false;     // break lines at blanks so they fit between the margins
};

// Quad corners are in this order everywhere: bottom-left, top-left, top-right, bottom-right.
enum Corner { kBottomLeft = 0, kTopLeft = 1, kTopRight = 2, kBottomRight = 3 };

struct LaidOutCharacter {
  char32_t codepoint = 0;
  bool visible = false;  // spaces, line breaks and other control characters draw nothing
  int lineIndex = 0;
  int page = 0;  // atlas page of the glyph
  float baselineY = 0.0f;
  float penX = 0.0f;     // where the character starts on its line, kerning included
  float advance = 0.0f;  // pen movement after the character
  // For an invisible character the quad is its advance box from descent to ascent.
  Vec2 corners[4];
  Vec2 uvs[4];
};

struct LaidOutLine {
  int firstCharacter = 0;
  int characterCount = 0;  // the line break that ends a line belongs to it
  float baselineY = 0.0f;
  float left = 0.0f;   // x of the line's first pen position
  float width = 0.0f;  // up to the end of its last non-blank character
};

// The result of a layout. Reused between layouts so that laying out again allocates nothing
// once the vectors have grown to the text's size.
struct TextLayout {
  std::vector<LaidOutCharacter> characters;
  std::vector<LaidOutLine> lines;
  void clear() {
    characters.clear();
    lines.clear();
  }
};

// Lays out UTF-8 text with '\n' line breaks in the settings' rectangle. Shared by UI texts and
// world-space texts.
void layoutText(const Font& font, std::string_view text, const LayoutSettings& settings, TextLayout& out);

}  // namespace engine
