/*
 * Checks that a loaded Font agrees with the file it came from and turns bad input into a
 * FontError. stb_truetype reads the same bytes on its own, and advances, line metrics, kerning and
 * atlas pixels are compared with its results. Font measures are in ems, while the file's are in
 * font units, so the reference values are scaled first. Other tests cover late drawing of the
 * atlas, the choice of characters, page splitting, unusable files and bad options.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestFont.h"

namespace engine {
namespace {

// The font read directly through stb_truetype, as the reference the atlas must agree with.
struct Reference {
  // info points into these bytes, so they must stay alive and unmoved for as long as it is used.
  std::vector<std::uint8_t> data = test::defaultFontBytes();
  stbtt_fontinfo info{};
  float emPerUnit = 0.0f;
  Reference() {
    // An EXPECT and not an ASSERT, because a fatal check returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(stbtt_InitFont(&info, data.data(), 0));
    // One divided by the font's units per em. In a font of 2048 units per em, an advance of 1024
    // becomes 0.5.
    emPerUnit = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  }
};

TEST(Font, AdvancesMatchTheFontFile) {
  const Font& font = test::defaultFont();
  Reference ref;
  for (char32_t c : std::u32string(U" !09AZaz~\u2605\u00D7")) {
    const Glyph* glyph = font.find(c);
    ASSERT_NE(glyph, nullptr) << int(c);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&ref.info, static_cast<int>(c), &advance, &bearing);
    EXPECT_FLOAT_EQ(glyph->advance, advance * ref.emPerUnit) << int(c);
  }
  for (char32_t c = 0x20; c <= 0x7E; ++c) EXPECT_NE(font.find(c), nullptr) << int(c);
}

TEST(Font, MetricsAndKerningMatchTheFontFile) {
  const Font& font = test::defaultFont();
  Reference ref;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&ref.info, &ascent, &descent, &gap);
  EXPECT_FLOAT_EQ(font.metrics().ascent, ascent * ref.emPerUnit);
  EXPECT_FLOAT_EQ(font.metrics().descent, descent * ref.emPerUnit);
  EXPECT_FLOAT_EQ(font.metrics().lineGap, gap * ref.emPerUnit);
  // Heights count upwards from the baseline, so the descent is negative.
  EXPECT_LT(font.metrics().descent, 0.0f);

  EXPECT_GT(font.kerningPairCount(), 0u);
  int kerned = 0;
  for (const char* pair : {"AV", "To", "LT", "Ty", "ab", "11", "Wa", "r."}) {
    // Characters are converted one by one, so the left and right one of each pair keep their
    // order.
    const float expected = stbtt_GetCodepointKernAdvance(&ref.info, pair[0], pair[1]) * ref.emPerUnit;
    EXPECT_FLOAT_EQ(font.kerning(char32_t(pair[0]), char32_t(pair[1])), expected) << pair;
    kerned += expected != 0.0f;
  }
  EXPECT_GT(kerned, 0) << "the sample pairs should include kerned ones";
}

TEST(Font, AtlasCellsHoldTheRasterisedGlyphs) {
  const Font& font = test::defaultFont();
  Reference ref;
  // Turns font units into atlas pixels. With 2048 units per em and 16 pixels per em, 1024 units
  // become 8 pixels.
  const float scale = ref.emPerUnit * font.atlasPixelsPerEm();
  for (char32_t c : std::u32string(U"Ag%\u2605")) {
    const Glyph& g = *font.find(c);
    ASSERT_TRUE(g.hasBitmap);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&ref.info, scale, scale, static_cast<int>(c), &w, &h, &xoff, &yoff);
    const AtlasPage& page = font.pages()[g.page];
    // The padding is worked out from the cell and not assumed. The check below also catches uneven
    // padding: a cell 13 wide for a bitmap 10 wide gives pad 1, and 10 + 2 is not 13.
    const int pad = (g.rect.width - w) / 2;
    ASSERT_EQ(g.rect.width, w + 2 * pad);
    ASSERT_EQ(g.rect.height, h + 2 * pad);
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) differing += page.at(g.rect.x + pad + x, g.rect.y + pad + y) != bitmap[y * w + x];
    EXPECT_EQ(differing, 0) << int(c);
    for (int x = 0; x < g.rect.width; ++x) EXPECT_EQ(page.at(g.rect.x + x, g.rect.y), 0) << "padding row";
    // stb_truetype allocated the bitmap, so it is handed back here, once the last comparison with
    // it is done.
    stbtt_FreeBitmap(bitmap, nullptr);
    // The quad spans the cell; its UVs address the same pixels.
    EXPECT_FLOAT_EQ(g.size.x * font.atlasPixelsPerEm(), float(g.rect.width));
    // yoff counts downwards from the baseline and the bearing upwards, hence the sign. A bitmap
    // starting at -12 with padding 1 gives a bearing of 13 pixels.
    EXPECT_FLOAT_EQ(g.bearing.y * font.atlasPixelsPerEm(), float(-(yoff - pad)));
    EXPECT_FLOAT_EQ(g.uvMin.x * page.width, float(g.rect.x));
    EXPECT_FLOAT_EQ(g.uvMax.y * page.height, float(g.rect.y + g.rect.height));
  }
}

// The atlas is drawn when first asked for: a copy made before then, and pages of several
// sizes, hold the same pixels as a font whose atlas was asked for at once.
TEST(Font, AnAtlasDrawnLateHoldsTheSamePixels) {
  FontOptions small;
  // Small pages force the glyphs onto more pages, so the order of pages is compared too.
  small.pageSize = 256;
  for (const FontOptions& options : {FontOptions{}, small}) {
    const std::vector<std::uint8_t> data = test::defaultFontBytes();
    const Font atOnce = Font::loadMemory(data, "font", options);
    // Asking for the pages here draws this font's atlas at once.
    const std::vector<AtlasPage> drawn = atOnce.pages();
    const Font late = Font::loadMemory(data, "font", options);
    // Copied before either font has been asked for its pages. Nothing may call late.pages() above
    // this line, or the copy would no longer be taken from an undrawn font.
    const Font copy = late;
    ASSERT_EQ(late.pageCount(), drawn.size());
    for (const Font* font : {&copy, &late}) {
      ASSERT_EQ(font->pages().size(), drawn.size());
      for (std::size_t p = 0; p < drawn.size(); ++p) {
        EXPECT_EQ(font->pages()[p].width, drawn[p].width);
        EXPECT_EQ(font->pages()[p].height, drawn[p].height);
        // Compared inside EXPECT_TRUE, so a difference prints the page number and not every pixel.
        EXPECT_TRUE(font->pages()[p].pixels == drawn[p].pixels) << "page " << p;
      }
    }
  }
}

TEST(Font, BlanksHaveNoBitmapAndUnknownCharactersFallBack) {
  const Font& font = test::defaultFont();
  EXPECT_FALSE(font.find(U' ')->hasBitmap);
  EXPECT_GT(font.find(U' ')->advance, 0.0f);
  EXPECT_EQ(font.find(U'\u4E2D'), nullptr);
  // Addresses are compared: the fallback is one particular glyph of the font, not a copy made for
  // each unknown character.
  EXPECT_EQ(&font.glyphOrFallback(U'\u4E2D'), &font.fallback());
  EXPECT_TRUE(font.fallback().hasBitmap);
  EXPECT_EQ(&font.glyphOrFallback(U'A'), font.find(U'A'));
}

TEST(Font, ExtraCharactersComeFromTheOptions) {
  FontOptions options;
  // The first character is given twice but must yield one glyph, which is why the count below adds
  // two and not three.
  options.extraCharacters = "\u00E9\u2605\u00E9";
  options.atlasPixelsPerEm = 16.0f;
  const Font font = Font::loadMemory(test::defaultFontBytes(), "dejavu", options);
  EXPECT_NE(font.find(U'\u00E9'), nullptr);
  EXPECT_NE(font.find(U'\u2605'), nullptr);
  EXPECT_EQ(font.find(U'\u00D7'), nullptr);
  EXPECT_EQ(font.glyphs().size(), 1u + 95u + 2u);  // fallback, printable ASCII, two extra
}

TEST(Font, SmallPagesSpreadTheAtlasOverSeveralPages) {
  FontOptions options;
  options.pageSize = 128;
  options.atlasPixelsPerEm = 32.0f;
  const Font font = Font::loadMemory(test::defaultFontBytes(), "dejavu", options);
  ASSERT_GT(font.pages().size(), 1u);
  for (const Glyph& g : font.glyphs()) {
    // Blanks take no space in the atlas, so they have no page or cell to check.
    if (!g.hasBitmap) continue;
    // Fatal, because the next lines use the page number as an index.
    ASSERT_LT(g.page, static_cast<int>(font.pages().size()));
    EXPECT_LE(g.rect.x + g.rect.width, font.pages()[g.page].width);
    EXPECT_LE(g.rect.y + g.rect.height, font.pages()[g.page].height);
  }
}

struct BadFontCase {
  const char* what;
  std::vector<std::uint8_t> data;
  const char* message;
};

TEST(Font, UnusableDataIsAClearError) {
  const std::vector<std::uint8_t> real = test::defaultFontBytes();
  // Just the 12-byte header, with its table count then set to zero: a directory that is complete
  // but lists nothing.
  std::vector<std::uint8_t> noTables(real.begin(), real.begin() + 12);
  noTables[4] = noTables[5] = 0;
  // Each input gets one step further than plain text does or stops sooner. Half the file still
  // holds the full directory, so a table is found to lie outside. 40 bytes are the header and 28
  // more, one whole 16-byte record and part of the second.
  const std::vector<BadFontCase> cases = {
      {"empty", {}, "too short"},
      {"text", std::vector<std::uint8_t>(100, 'x'), "unknown font format"},
      {"truncated", std::vector<std::uint8_t>(real.begin(), real.begin() + real.size() / 2), "outside the file"},
      {"directory cut", std::vector<std::uint8_t>(real.begin(), real.begin() + 40), "directory is truncated"},
      {"no tables", noTables, "no tables"},
  };
  for (const BadFontCase& c : cases) {
    try {
      Font::loadMemory(c.data, "bad.ttf");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.ttf: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(Font, FilesThatAreNoFontFilesAreClearErrors) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string missing = (dir / "no-such-font.ttf").string();
  const std::string text = (dir / "br-text-test-not-a-font.ttf").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is loaded. Five bytes are fewer than a font's 12-byte header.
  std::ofstream(text) << "hello";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {missing, missing + ": cannot open font file"},
      {dir.string(), dir.string() + ": cannot open font file: not a regular file"},
      {text, text + ": not a usable font: file is too short"},
  };
  for (const auto& [path, message] : cases) {
    try {
      Font::loadFile(path);
      ADD_FAILURE() << path << " was accepted";
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  // The loop uses only non-fatal checks, so this clean-up is reached even when a case fails.
  std::filesystem::remove(text);
}

TEST(Font, BadOptionsAreClearErrors) {
  FontOptions tooBig;
  // At 200 pixels per em, ordinary glyphs are larger than a 64-pixel page, so no number of pages
  // would help.
  tooBig.atlasPixelsPerEm = 200.0f;
  tooBig.pageSize = 64;
  EXPECT_THROW(Font::loadMemory(test::defaultFontBytes(), "dejavu", tooBig), FontError);
  FontOptions nonsense;
  nonsense.atlasPixelsPerEm = -1.0f;
  EXPECT_THROW(Font::loadMemory(test::defaultFontBytes(), "dejavu", nonsense), FontError);
}

}  // namespace
}  // namespace engine
