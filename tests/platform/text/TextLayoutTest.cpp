/*
 * Lays out short texts with the default test font and compares the pen positions, lines and
 * corners with values worked out here from the font's own metrics. The box helper supplies the
 * settings, a test adjusts them where needed, and the layout helper runs layoutText into a fresh
 * result. Characters and lines refer to each other by index, so many checks go from a line to its
 * characters or back. Coordinates grow upwards, so later lines have smaller baselines.
 */
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include "TestFont.h"

namespace engine {
namespace {

LayoutSettings box(float size, HorizontalAlignment h = HorizontalAlignment::left, VerticalAlignment v = VerticalAlignment::top) {
  LayoutSettings s;
  s.fontSize = size;
  s.horizontal = h;
  s.vertical = v;
  // The left edge is at -50 and the top edge at -20 + 40 = 20; the expected positions in the tests
  // below are built on these two numbers.
  s.rect = Rect{-50.0f, -20.0f, 100.0f, 40.0f};
  return s;
}

TextLayout layout(std::string_view text, const LayoutSettings& s) {
  TextLayout out;
  layoutText(test::defaultFont(), text, s, out);
  return out;
}

TEST(TextLayout, PenMovesByAdvancesAndKerning) {
  const Font& font = test::defaultFont();
  const float size = 10.0f;
  // The same ten characters as the UTF-8 literal on the next line, whose star takes three bytes.
  // Change both together, because the loop pairs them by index.
  const std::u32string text = U"AVATAR To\u2605";
  const TextLayout out = layout("AVATAR To\xE2\x98\x85", box(size));
  ASSERT_EQ(out.characters.size(), text.size());
  float pen = -50.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Kerning belongs to a pair, so it is added before the second character is checked and its
    // penX already includes it. The first character has no predecessor.
    if (i > 0) pen += font.kerning(text[i - 1], text[i]) * size;
    EXPECT_NEAR(out.characters[i].penX, pen, 1e-4f) << i;
    EXPECT_EQ(out.characters[i].codepoint, text[i]);
    const Glyph& g = font.glyphOrFallback(text[i]);
    if (out.characters[i].visible) {
      EXPECT_NEAR(out.characters[i].corners[kBottomLeft].x, pen + g.bearing.x * size, 1e-4f);
      EXPECT_NEAR(out.characters[i].corners[kTopRight].x - out.characters[i].corners[kTopLeft].x, g.size.x * size, 1e-4f);
      EXPECT_EQ(out.characters[i].uvs[kTopLeft], g.uvMin);
      EXPECT_EQ(out.characters[i].uvs[kBottomRight], g.uvMax);
    }
    // The advance is added for invisible characters too, otherwise everything after the space
    // would be expected too far left.
    pen += g.advance * size;
  }
  EXPECT_LT(font.kerning(U'A', U'V'), 0.0f) << "the sample must exercise kerning";
}

TEST(TextLayout, SpacesAndControlCharactersAreInvisibleCharacters) {
  const TextLayout out = layout("a b\t\rc\n ", box(10.0f));
  // One entry per character: a, space, b, tab, carriage return, c, line break, space. Control
  // characters keep their place in the list, so indices still match the source text.
  const std::vector<bool> visible = {true, false, true, false, false, true, false, false};
  ASSERT_EQ(out.characters.size(), visible.size());
  for (std::size_t i = 0; i < visible.size(); ++i) EXPECT_EQ(out.characters[i].visible, visible[i]) << i;
  // A space still moves the pen; a carriage return does not.
  EXPECT_GT(out.characters[2].penX, out.characters[0].penX + out.characters[0].advance);
  EXPECT_EQ(out.characters[4].advance, 0.0f);
  EXPECT_GT(out.characters[3].advance, out.characters[1].advance);  // tab is wider than a space
}

TEST(TextLayout, EachLineKeepsItsOwnBaseline) {
  const Font& font = test::defaultFont();
  const float size = 8.0f;
  LayoutSettings s = box(size);
  s.lineSpacing = 1.5f;
  const TextLayout out = layout("one\ntwo\n\nfour", s);
  ASSERT_EQ(out.lines.size(), 4u);
  // Line spacing multiplies the font's line height: at size 8 and spacing 1.5 the baselines are 12
  // em-relative line heights apart.
  const float lineHeight = font.metrics().lineHeight() * size * 1.5f;
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    // The first baseline lies one ascent below the top edge at 20, and the spacing factor affects
    // just the steps after it.
    EXPECT_NEAR(out.lines[i].baselineY, 20.0f - font.metrics().ascent * size - lineHeight * i, 1e-4f);
    EXPECT_NEAR(out.lines[i].left, -50.0f, 1e-5f) << "every line starts at the left edge again";
  }
  for (const LaidOutCharacter& ch : out.characters) {
    EXPECT_EQ(ch.baselineY, out.lines[ch.lineIndex].baselineY);
    if (ch.visible) {
      EXPECT_LT(ch.corners[kBottomLeft].y, ch.baselineY + 0.5f * size);
    }
  }
  EXPECT_EQ(out.characters[3].codepoint, U'\n');
  EXPECT_EQ(out.characters[3].lineIndex, 0) << "a line break belongs to the line it ends";
  EXPECT_EQ(out.characters[4].lineIndex, 1);
  // The empty line still holds its own line break. The lines take characters 0 to 3, 4 to 7 and 8,
  // so "four" starts at 9.
  EXPECT_EQ(out.lines[2].characterCount, 1);
  EXPECT_EQ(out.lines[3].firstCharacter, 9);
}

// The two fractions say how much of the leftover space goes before the line or above the block: 0
// none, 0.5 half, 1 all of it.
struct AlignmentCase {
  HorizontalAlignment h;
  VerticalAlignment v;
  float lineLeftFromInnerLeft;  // in units of the free width (inner width − line width)
  float blockTopFromInnerTop;   // in units of the free height
};

TEST(TextLayout, AlignsLinesAndBlockInsideTheMargins) {
  const Font& font = test::defaultFont();
  const float size = 6.0f;
  const std::vector<AlignmentCase> cases = {
      {HorizontalAlignment::left, VerticalAlignment::top, 0.0f, 0.0f},
      {HorizontalAlignment::center, VerticalAlignment::middle, 0.5f, 0.5f},
      {HorizontalAlignment::right, VerticalAlignment::bottom, 1.0f, 1.0f},
      {HorizontalAlignment::right, VerticalAlignment::top, 1.0f, 0.0f},
  };
  for (const AlignmentCase& c : cases) {
    LayoutSettings s = box(size, c.h, c.v);
    s.margins = Margins{4.0f, 3.0f, 10.0f, 1.0f};
    const TextLayout out = layout("+1sec\nGood! \n-3", s);
    // Worked out from the margins in the order left, top, right, bottom: -50 + 4 = -46, 100 - 4 -
    // 10 = 86, 20 - 3 = 17 and 40 - 3 - 1 = 36.
    const float innerLeft = -46.0f, innerWidth = 86.0f, innerTop = 17.0f, innerHeight = 36.0f;
    // Three lines need two baseline steps, plus the ascent of the first line and the descent of
    // the last. Descent is an offset below the baseline, so subtracting it adds height.
    const float blockHeight = (font.metrics().ascent - font.metrics().descent) * size + 2.0f * font.metrics().lineHeight() * size;
    const float blockTop = innerTop - c.blockTopFromInnerTop * (innerHeight - blockHeight);
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
      const LaidOutLine& line = out.lines[i];
      EXPECT_NEAR(line.left, innerLeft + c.lineLeftFromInnerLeft * (innerWidth - line.width), 1e-4f) << i;
      EXPECT_NEAR(line.baselineY, blockTop - font.metrics().ascent * size - font.metrics().lineHeight() * size * i, 1e-4f);
    }
    // The trailing space of the second line does not count for its alignment.
    const LaidOutCharacter& bang = out.characters[10];
    // "+1sec" and its break fill indices 0 to 5 and "Good" 6 to 9, which puts the exclamation mark
    // at 10. The assertion catches a changed sample before the width is compared.
    ASSERT_EQ(bang.codepoint, U'!');
    EXPECT_NEAR(out.lines[1].width, bang.penX + bang.advance - out.lines[1].left, 1e-4f);
  }
}

// Rebuilds the text of each line from its character range, so the blanks and breaks that end a
// line show up in the expected strings.
std::vector<std::u32string> lineTexts(const TextLayout& out) {
  std::vector<std::u32string> lines;
  for (const LaidOutLine& line : out.lines) {
    std::u32string text;
    for (int k = line.firstCharacter; k < line.firstCharacter + line.characterCount; ++k) text += out.characters[k].codepoint;
    lines.push_back(text);
  }
  return lines;
}

struct WrapCase {
  const char* text;
  float boxWidth;
  std::vector<std::u32string> lines;
};

TEST(TextLayout, WordWrapBreaksAtBlanksToFitTheMargins) {
  // At size 10 "tap: down" is about 47 units wide, "tap:" about 21.
  const std::vector<WrapCase> cases = {
      {"tap: down", 100.0f, {U"tap: down"}},
      {"tap: down", 40.0f, {U"tap: ", U"down"}},
      {"tap: down\ndiff: x.3", 40.0f, {U"tap: ", U"down\n", U"diff: x.3"}},
      {"screen", 20.0f, {U"scr", U"een"}},  // a word wider than the box breaks inside
  };
  for (const WrapCase& c : cases) {
    LayoutSettings s = box(10.0f);
    // The added 6 is the left margin 2 plus the right margin 4, so the width left for text is
    // exactly boxWidth.
    s.rect.width = c.boxWidth + 6.0f;
    s.margins = Margins{2.0f, 0.0f, 4.0f, 0.0f};
    s.wordWrap = true;
    const TextLayout out = layout(c.text, s);
    EXPECT_EQ(lineTexts(out), c.lines) << c.text << " in " << c.boxWidth;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
      const LaidOutLine& line = out.lines[i];
      // The limit applies to the line's width, which leaves trailing blanks out, not to the sum of
      // all its advances.
      EXPECT_LE(line.width, c.boxWidth) << c.text << " line " << i;
      const LaidOutCharacter& first = out.characters[line.firstCharacter];
      EXPECT_NEAR(first.penX, s.rect.x + 2.0f, 1e-4f) << "every line starts at the left margin";
      for (int k = line.firstCharacter; k < line.firstCharacter + line.characterCount; ++k) {
        EXPECT_EQ(out.characters[k].lineIndex, static_cast<int>(i));
        EXPECT_EQ(out.characters[k].baselineY, line.baselineY);
        if (out.characters[k].visible) {
          EXPECT_GE(out.characters[k].corners[kTopRight].x, first.penX);
        }
      }
    }
  }
  LayoutSettings noWrap = box(10.0f);
  noWrap.rect.width = 20.0f;
  EXPECT_EQ(layout("tap: down", noWrap).lines.size(), 1u) << "without wrapping a long line overflows";
}

TEST(TextLayout, EmptyTextHasNoCharactersAndReusedOutputIsReplaced) {
  TextLayout out;
  // Six letters and the line break make seven characters. The same output object is then reused,
  // so leftovers from this call would show in the checks below.
  layoutText(test::defaultFont(), "abc\ndef", box(5.0f), out);
  EXPECT_EQ(out.characters.size(), 7u);
  layoutText(test::defaultFont(), "", box(5.0f), out);
  EXPECT_TRUE(out.characters.empty());
  // Empty text gives no line at all, so code that reads the first line must check for one.
  EXPECT_TRUE(out.lines.empty());
  layoutText(test::defaultFont(), "x\n", box(5.0f), out);
  EXPECT_EQ(out.characters.size(), 2u);
  // A final line break opens another line, here one without characters.
  EXPECT_EQ(out.lines.size(), 2u);
}

TEST(TextLayout, InvisibleCharactersSpanTheirAdvanceBox) {
  const Font& font = test::defaultFont();
  const TextLayout out = layout("a b", box(10.0f));
  const LaidOutCharacter& space = out.characters[1];
  // An invisible character has no glyph quad to measure, so its corners come from the pen, the
  // advance and the font's ascent and descent.
  EXPECT_FLOAT_EQ(space.corners[kBottomLeft].x, space.penX);
  EXPECT_FLOAT_EQ(space.corners[kTopRight].x, space.penX + space.advance);
  EXPECT_FLOAT_EQ(space.corners[kTopLeft].y, space.baselineY + font.metrics().ascent * 10.0f);
  EXPECT_FLOAT_EQ(space.corners[kBottomRight].y, space.baselineY + font.metrics().descent * 10.0f);
}

}  // namespace
}  // namespace engine
