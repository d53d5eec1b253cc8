/*
 * Tests the reading and checking of a font's tables in two ways. On real fonts, characters,
 * advances and kerning must equal what stb_truetype reads from the same bytes. On copies of the
 * shipped font with a few bytes changed, loading must stop with a FontError that names the damage.
 * The helpers for this work on raw bytes: tableAt() finds a table through the directory, get16()
 * and set16() read and write big-endian values, and glyphAt() and glyphOf() lead from a character
 * to its outline.
 */
#include "platform/text/FontTables.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "TestFont.h"
#include "platform/text/Font.h"
#include "platform/text/FontFile.h"

namespace engine {
namespace {

// Real fonts of the Debian packages the set-up installs, hinted and not, with and without
// positioning tables.
struct RealFont {
  const char* path;
  bool kerned;  // a monospaced font has no kerning
};
const RealFont kRealFonts[] = {
    {kDefaultFontPath, true},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", false},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", true},
    {"/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf", true},
};

// A file that cannot be opened gives an empty vector, not an error, so callers have to check for
// that.
std::vector<std::uint8_t> fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Declared early because the kerning test above their definitions needs tableAt(), and the
// fixed-part test needs the other two.
std::size_t tableAt(const std::vector<std::uint8_t>& d, const char* tag);
std::uint32_t get16(const std::vector<std::uint8_t>& d, std::size_t at);
void set16(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v);

// The font with its positioning table's tag changed, so that kerning comes from the kerning table.
std::vector<std::uint8_t> withoutPositioning(std::vector<std::uint8_t> d) {
  // A TrueType file starts with a 12-byte header that holds the table count at byte 4, high byte
  // first. The 16-byte directory records follow, each starting with its four-letter tag, so record
  // i is at 12 + 16 * i.
  const std::size_t count = (d[4] << 8) | d[5];
  for (std::size_t i = 0; i < count; ++i)
    if (std::memcmp(&d[12 + 16 * i], "GPOS", 4) == 0) d[12 + 16 * i] = 'X';
  return d;
}

TEST(FontTables, CharactersAdvancesAndKerningAgreeWithTheRasteriserOnRealFonts) {
  // The unchanged font comes first for each path. A missing file therefore stops the test at the
  // emptiness check before withoutPositioning() would index into no bytes.
  for (const auto& [path, kerns] : kRealFonts)
    for (const bool positioning : {true, false}) {
      SCOPED_TRACE(std::string(path) + (positioning ? "" : " without its positioning table"));
      const std::vector<std::uint8_t> data = positioning ? fileBytes(path) : withoutPositioning(fileBytes(path));
      ASSERT_FALSE(data.empty());
      // tableAt() gives 0 for an absent table. A font with neither positioning nor kerning table
      // has no pairs left to compare.
      if (!positioning && tableAt(data, "kern") == 0) continue;
      const FontTables tables(data, checkFontTables(data, path), path);
      // stb_truetype keeps a pointer into the bytes and does not copy them, so data has to outlive
      // info.
      stbtt_fontinfo info;
      ASSERT_TRUE(stbtt_InitFont(&info, data.data(), 0));
      // Shared by all the loops below, so a font that disagrees everywhere stops after a few
      // messages instead of flooding the log.
      int mismatches = 0;
      // Covers the first three Unicode planes, including characters the font lacks; for those both
      // sides must give glyph 0.
      for (char32_t c = 0; c < 0x30000 && mismatches < 5; ++c)
        if (tables.glyphIndex(c) != stbtt_FindGlyphIndex(&info, static_cast<int>(c))) {
          ADD_FAILURE() << "character " << static_cast<std::uint32_t>(c);
          ++mismatches;
        }
      for (int g = 0; g < tables.glyphCount() && mismatches < 5; ++g) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
        if (tables.advance(g) != advance) {
          ADD_FAILURE() << "advance of glyph " << g;
          ++mismatches;
        }
      }
      // Latin letters with their accented forms: pairs from every kind of pair table.
      int kerned = 0;
      // 0x20 to 0x17F is 352 characters, so up to 123,904 ordered pairs. The order matters, since
      // kerning of "AV" and "VA" may differ. The mismatch limit is tested once per left-hand
      // character.
      for (char32_t a = 0x20; a < 0x180 && mismatches < 5; ++a)
        for (char32_t b = 0x20; b < 0x180; ++b) {
          const int left = tables.glyphIndex(a), right = tables.glyphIndex(b);
          const int expected = stbtt_GetGlyphKernAdvance(&info, left, right);
          if (tables.kerning(left, right) != expected) {
            ADD_FAILURE() << "kerning of " << std::uint32_t(a) << " " << std::uint32_t(b);
            ++mismatches;
          }
          kerned += expected != 0;
        }
      // Without this, two readers that both found no kerning at all would agree and the comparison
      // would prove nothing.
      if (kerns) {
        EXPECT_GT(kerned, 100);
      }
      // The font's table of pairs, as the font builder reads it, holds the same values.
      std::vector<int> glyphs;
      // Characters the font lacks give glyph 0, so the list can hold the same glyph more than
      // once. The table goes by position in this list, not by glyph number.
      for (char32_t c = 0x20; c < 0x180; ++c) glyphs.push_back(tables.glyphIndex(c));
      const std::vector<int> table = tables.kerningTable(glyphs);
      ASSERT_EQ(table.size(), glyphs.size() * glyphs.size());
      // The table is stored row by row with the left glyph as the row. With 352 glyphs, left 1 and
      // right 2 is at 1 * 352 + 2 = 354.
      for (std::size_t a = 0; a < glyphs.size() && mismatches < 5; ++a)
        for (std::size_t b = 0; b < glyphs.size(); ++b)
          if (table[a * glyphs.size() + b] != stbtt_GetGlyphKernAdvance(&info, glyphs[a], glyphs[b])) {
            ADD_FAILURE() << "kerning table at " << a << " " << b;
            ++mismatches;
          }
    }
}

// Each table's fixed part from both sides: a table of exactly that length loads, one byte
// shorter is refused.
TEST(FontTables, TablesAsShortAsTheirFixedPartLoad) {
  struct Shortest {
    const char* tag;
    std::size_t length;
  };
  for (const Shortest& t : {Shortest{"head", 54}, Shortest{"hhea", 36}, Shortest{"maxp", 6}, Shortest{"cmap", 4}}) {
    std::vector<std::uint8_t> data = test::defaultFontBytes();
    const std::size_t count = get16(data, 4);
    // 0 can stand for "not found" because the first directory record starts at byte 12.
    std::size_t record = 0;
    for (std::size_t i = 0; i < count; ++i)
      if (std::memcmp(&data[12 + 16 * i], t.tag, 4) == 0) record = 12 + 16 * i;
    ASSERT_NE(record, 0u) << t.tag;
    // A directory record holds tag, checksum, offset and length, four bytes each, so the length is
    // at record + 12 and is written as two 16-bit halves. Only the stated length changes; the
    // table's bytes stay in the file, so the refusal has to come from the directory entry.
    const auto setLength = [&](std::size_t length) {
      set16(data, record + 12, static_cast<std::uint32_t>(length >> 16));
      set16(data, record + 14, static_cast<std::uint32_t>(length & 0xFFFF));
    };
    if (std::string(t.tag) != "cmap") {  // the character map needs its subtables past its fixed part
      setLength(t.length);
      EXPECT_NO_THROW(FontTables(data, 0, "font")) << t.tag;
    }
    setLength(t.length - 1);
    try {
      FontTables(data, 0, "font");
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << t.tag << " one byte short was accepted";
    } catch (const FontError& e) {
      // The whole message is compared, including the name "font" passed to the constructor.
      EXPECT_EQ(std::string(e.what()), "font: not a usable font: table '" + std::string(t.tag) + "' is too short");
    }
  }
}

// The counterpart to the damage tests: checkGlyph() must not be so strict that it turns down
// outlines found in real fonts.
TEST(FontTables, EveryGlyphOfTheRealFontsPassesTheShapeCheck) {
  for (const auto& [path, kerns] : kRealFonts) {
    const std::vector<std::uint8_t> data = fileBytes(path);
    const FontTables tables(data, checkFontTables(data, path), path);
    for (int g = 0; g < tables.glyphCount(); ++g) EXPECT_NO_THROW(tables.checkGlyph(g)) << path << " glyph " << g;
  }
}

// ---- damaged fonts ---------------------------------------------------------------------------

std::size_t tableAt(const std::vector<std::uint8_t>& d, const char* tag) {
  // Returns the table's offset from the start of the file, or 0 when the tag is absent, which no
  // real table can have because the header is there. The offset is the third field of the record,
  // 8 bytes in, so for record 15 it is in bytes 260 to 263. The top byte is widened before the
  // shift, as a shift by 24 could overflow int.
  const std::size_t count = (d[4] << 8) | d[5];
  for (std::size_t i = 0; i < count; ++i)
    if (std::memcmp(&d[12 + 16 * i], tag, 4) == 0)
      return (std::size_t{d[20 + 16 * i]} << 24) | (d[21 + 16 * i] << 16) | (d[22 + 16 * i] << 8) | d[23 + 16 * i];
  return 0;
}
std::uint32_t get16(const std::vector<std::uint8_t>& d, std::size_t at) { return (d[at] << 8) | d[at + 1]; }
// Keeps only the low 16 bits of v, so a 32-bit field takes two calls or has just one half changed.
void set16(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
  d[at] = static_cast<std::uint8_t>(v >> 8);
  d[at + 1] = static_cast<std::uint8_t>(v);
}

// Where glyph g's outline starts in the shipped font (its locations are long).
std::size_t glyphAt(const std::vector<std::uint8_t>& d, int g) {
  // Each long location is four bytes and counts from the start of the glyph table, not of the
  // file. The entry for glyph 36 is 144 bytes into the table.
  const std::size_t loca = tableAt(d, "loca") + 4 * static_cast<std::size_t>(g);
  return tableAt(d, "glyf") + ((get16(d, loca) << 16) | get16(d, loca + 2));
}

// Loads the whole font to look up one character, so it works only while the bytes still pass the
// constructor's checks. The damage cases call it before they write.
int glyphOf(const std::vector<std::uint8_t>& d, char32_t c) { return FontTables(d, 0, "font").glyphIndex(c); }

// One way to spoil a font. The function changes the bytes in place and is a plain pointer, so the
// lambdas can capture nothing. The message is a part of the expected error, not all of it.
struct Damage {
  const char* what;
  void (*apply)(std::vector<std::uint8_t>&);
  const char* message;
};

TEST(FontTables, DamagedTablesAreRefusedNamingWhatIsWrong) {
  // Most cases overwrite one 16-bit field at its fixed place in a table. The first writes over the
  // tag at byte 252, the sixteenth directory record, and so relies on the shipped font's table
  // order. With 0xFFFF glyphs the location table would need 65,536 entries of four bytes, 262,144
  // in all, which it does not have. The outline case changes the last contour's end point: for two
  // contours it is at 10 + 2 * 2 - 2 = 12 bytes into the glyph.
  const Damage cases[] = {
      {"no glyph locations", [](auto& d) { std::memcpy(&d[12 + 16 * 15], "xoca", 4); }, "no TrueType outlines"},
      {"units per em zero", [](auto& d) { set16(d, tableAt(d, "head") + 18, 0); }, "units per em must be 16 to 16384, found 0"},
      {"location format 2", [](auto& d) { set16(d, tableAt(d, "head") + 50, 2); }, "unknown glyph location format 2"},
      {"no glyphs", [](auto& d) { set16(d, tableAt(d, "maxp") + 4, 0); }, "no glyphs"},
      {"more glyphs than locations", [](auto& d) { set16(d, tableAt(d, "maxp") + 4, 0xFFFF); }, "table 'loca' is too short"},
      {"no advances", [](auto& d) { set16(d, tableAt(d, "hhea") + 34, 0); }, "metrics table counts 0 advances"},
      {"advances past the table", [](auto& d) { set16(d, tableAt(d, "hhea") + 34, get16(d, tableAt(d, "maxp") + 4)); },
       "table 'hmtx' is too short"},
      {"character map past its table",
       [](auto& d) {
         const std::size_t cmap = tableAt(d, "cmap");
         // The map's 8-byte records start after 4 bytes and hold a 32-bit subtable offset in their
         // second half. Setting its low half to 0xFFF0 moves each subtable at least 65,520 bytes
         // from the table's start.
         for (std::size_t i = 0; i < get16(d, cmap + 2); ++i) set16(d, cmap + 10 + 8 * i, 0xFFF0);
       },
       "table 'cmap' is damaged"},
      {"character map to a glyph past the last",
       [](auto& d) {
         // Every group's first glyph in the full Unicode map: 'A' lands far beyond the glyphs.
         const std::size_t cmap = tableAt(d, "cmap");
         for (std::size_t i = 0; i < get16(d, cmap + 2); ++i) {
           const std::size_t sub = cmap + ((get16(d, cmap + 8 + 8 * i) << 16) | get16(d, cmap + 10 + 8 * i));
           // Other formats have a different layout, so writing at these positions would damage
           // something else.
           if (get16(d, sub) != 12) continue;
           // Format 12 has a 16-byte header, with the low half of the group count at byte 14, and
           // then 12-byte groups whose first glyph is at byte 8. Setting that number's high half
           // to 1 adds 65,536, so glyph 36 becomes 65,572, more than a 16-bit glyph count can
           // reach.
           for (std::size_t g = 0; g < get16(d, sub + 14); ++g) set16(d, sub + 16 + 12 * g + 8, 1);
         }
       },
       "character map gives glyph"},
      {"glyph location past the glyph table",
       [](auto& d) { set16(d, tableAt(d, "loca") + 4 * static_cast<std::size_t>(glyphOf(d, 'A')) + 4, 0x7FFF); },
       "lies outside the glyph table"},
      {"glyph locations backwards",
       [](auto& d) { set16(d, tableAt(d, "loca") + 4 * static_cast<std::size_t>(glyphOf(d, 'A')), 0x7FFF); },
       "lies outside the glyph table"},
      {"outline longer than its glyph",
       [](auto& d) { set16(d, glyphAt(d, glyphOf(d, 'A')) + 10 + 2 * get16(d, glyphAt(d, glyphOf(d, 'A'))) - 2, 0xFFF0); },
       "is damaged (its outline runs past its end)"},
      {"contour of one point off the curve", [](auto& d) { set16(d, glyphAt(d, glyphOf(d, 'o')) + 10, 22); },
       "has a contour of one point off the curve"},
      {"contours out of order", [](auto& d) { set16(d, glyphAt(d, glyphOf(d, 'A')) + 10, 0xFFF0); }, "contours out of order"},
      {"composite made of itself",
       [](auto& d) {
         // 'Á' is 'A' and an accent: point its first part at itself.
         const int g = glyphOf(d, U'\u00C1');
         // After the 10-byte glyph header, a composite's first part has two bytes of flags and
         // then its glyph number, which is why the write goes to byte 12.
         set16(d, glyphAt(d, g) + 12, static_cast<std::uint32_t>(g));
       },
       "is made of itself or nests too deep"},
      {"composite of a glyph past the last", [](auto& d) { set16(d, glyphAt(d, glyphOf(d, U'\u00C1')) + 12, 0xFFFF); },
       "a composite glyph names glyph 65535"},
      {"pair adjustments past the positioning table", [](auto& d) { set16(d, tableAt(d, "GPOS") + 8, 0xFFFF); },
       "table 'GPOS' is damaged"},
  };
  const std::vector<std::uint8_t> real = test::defaultFontBytes();
  for (const Damage& c : cases) {
    // Each case damages its own copy, so no error can come from the case before.
    std::vector<std::uint8_t> data = real;
    c.apply(data);
    FontOptions options;
    // Asks for the composite character as well, so that the damage done to it is met during
    // loading.
    options.extraCharacters = "\u00C1";
    try {
      Font::loadMemory(data, "bad.ttf", options);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const FontError& e) {
      // rfind() with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind("bad.ttf: not a usable font: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(FontTables, AGlyphWhoseBoxIsTooSmallIsDrawnWhole) {
  std::vector<std::uint8_t> data = test::defaultFontBytes();
  // The glyph header holds the contour count and then the box as left, bottom, right and top, two
  // bytes each, so the top is at byte 8.
  set16(data, glyphAt(data, glyphOf(data, 'A')) + 8, 0);  // its top at the baseline
  FontOptions options;
  options.atlasPixelsPerEm = 32.0f;
  const Font damaged = Font::loadMemory(data, "damaged.ttf", options);
  const Font whole = Font::loadMemory(test::defaultFontBytes(), "whole.ttf", options);
  const Glyph& a = *damaged.find('A');
  const Glyph& reference = *whole.find('A');
  // Equal height and bearing show that the cell was sized from the outline itself, not from the
  // box stored in the font.
  EXPECT_EQ(a.rect.height, reference.rect.height);
  EXPECT_FLOAT_EQ(a.bearing.y, reference.bearing.y);
  int inked = 0, inkedReference = 0;
  for (int y = 0; y < a.rect.height; ++y)
    for (int x = 0; x < a.rect.width; ++x) {
      // Each pixel is read relative to its own glyph's cell, as the two atlases need not place 'A'
      // at the same spot. Values above 128 count as inked.
      inked += damaged.pages()[a.page].at(a.rect.x + x, a.rect.y + y) > 128;
      inkedReference += whole.pages()[reference.page].at(reference.rect.x + x, reference.rect.y + y) > 128;
    }
  EXPECT_EQ(inked, inkedReference);
}

TEST(FontTables, TheRasteriserIsHandedOnlyTheCheckedTables) {
  const std::vector<std::uint8_t> real = test::defaultFontBytes();
  const FontTables tables(real, 0, "font");
  const std::vector<std::uint8_t> outlines = tables.outlineFont();
  std::vector<std::string> tags;
  // Reads the tags straight from the new font's directory. The exact list also shows that the
  // positioning and kerning tables are left out.
  for (std::size_t i = 0; i < get16(outlines, 4); ++i)
    tags.emplace_back(reinterpret_cast<const char*>(&outlines[12 + 16 * i]), 4);
  EXPECT_EQ(tags, (std::vector<std::string>{"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"}));
  EXPECT_NO_THROW(checkFontTables(outlines, "outlines"));
  // outlineGlyphs() has to give the glyph table's place in this reduced font, not in the font it
  // was made from.
  EXPECT_EQ(tableAt(outlines, "glyf"), tables.outlineGlyphs());
  // Its character map is empty: every character is glyph 0 there.
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, outlines.data(), 0));
  EXPECT_EQ(stbtt_FindGlyphIndex(&info, 'A'), 0);
  // The shapes are the font's own.
  const int a = tables.glyphIndex('A');
  // The same glyph number is used in both fonts, so this also checks that the reduced font keeps
  // the numbering.
  int box[4], reference[4];
  stbtt_GetGlyphBox(&info, a, &box[0], &box[1], &box[2], &box[3]);
  stbtt_fontinfo original;
  ASSERT_TRUE(stbtt_InitFont(&original, real.data(), 0));
  stbtt_GetGlyphBox(&original, a, &reference[0], &reference[1], &reference[2], &reference[3]);
  // Wrapped in vectors so that the four values are compared, not the addresses of the arrays.
  EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(reference, reference + 4));
}

// A Liberation Mono whose composite glyph scales a part by more than one and past the 16-bit
// coordinates once the scale is applied twice (found by the font fuzzer): refused, never handed
// to the rasteriser.
TEST(FontTables, ACompositeScaledPastTheCoordinateRangeIsRefused) {
  std::ifstream in(std::string(BR_TEST_FIXTURES) + "/fonts/composite-scaled-past-range.ttf", std::ios::binary);
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Stops here if the fixture is missing or cut short; otherwise the load would fail with some
  // other error and hide the cause.
  ASSERT_GT(data.size(), 100000u);
  try {
    Font::loadMemory(data, "bad.ttf", FontOptions{});
    ADD_FAILURE() << "the font was accepted";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("places a part beyond the coordinate range"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
