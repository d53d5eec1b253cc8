// The font the page ships is cut down to the glyphs the game can show; it must draw exactly as
// the full font does, and no text of the content may fall on a missing glyph.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "TestFont.h"
#include "platform/text/FontFile.h"
#include "platform/text/Utf8.h"

namespace engine {
namespace {

#ifdef BR_SHIPPED_FONT
const Font& shippedFont() {
  static const Font font = Font::loadFile(BR_SHIPPED_FONT);
  return font;
}

// Every string of the content's JSON files (keys too: a name can end up on screen as well).
void collectStrings(const nlohmann::json& value, std::set<std::string>& out) {
  if (value.is_string()) out.insert(value.get<std::string>());
  if (value.is_object())
    for (const auto& [key, child] : value.items()) {
      out.insert(key);
      collectStrings(child, out);
    }
  if (value.is_array())
    for (const auto& child : value) collectStrings(child, out);
}

TEST(ShippedFont, EveryAtlasGlyphDrawsAsInTheFullFont) {
  const Font& full = test::defaultFont();
  const Font& cut = shippedFont();
  ASSERT_EQ(cut.glyphs().size(), full.glyphs().size());
  for (const Glyph& g : full.glyphs()) {
    // Code point 0 is the missing-glyph box, kept as the fallback.
    const Glyph* c = g.codepoint == 0 ? &cut.fallback() : cut.find(g.codepoint);
    ASSERT_NE(c, nullptr) << "U+" << std::hex << int(g.codepoint);
    EXPECT_EQ(c->advance, g.advance) << int(g.codepoint);
    EXPECT_EQ(c->bearing, g.bearing) << int(g.codepoint);
    EXPECT_EQ(c->size, g.size) << int(g.codepoint);
    ASSERT_EQ(c->hasBitmap, g.hasBitmap) << int(g.codepoint);
    ASSERT_EQ(c->rect.width, g.rect.width) << int(g.codepoint);
    ASSERT_EQ(c->rect.height, g.rect.height) << int(g.codepoint);
    int differing = 0;
    for (int y = 0; y < g.rect.height; ++y)
      for (int x = 0; x < g.rect.width; ++x)
        differing += full.pages()[g.page].at(g.rect.x + x, g.rect.y + y) != cut.pages()[c->page].at(c->rect.x + x, c->rect.y + y);
    EXPECT_EQ(differing, 0) << "pixels of U+" << std::hex << int(g.codepoint);
  }
  EXPECT_EQ(cut.kerningPairCount(), full.kerningPairCount());
  for (const Glyph& a : full.glyphs())
    for (const Glyph& b : full.glyphs())
      ASSERT_EQ(cut.kerning(a.codepoint, b.codepoint), full.kerning(a.codepoint, b.codepoint))
          << int(a.codepoint) << " " << int(b.codepoint);
}

TEST(ShippedFont, EveryTextOfTheContentHasItsGlyphs) {
  const std::vector<std::uint8_t> data = readFontFile(BR_SHIPPED_FONT);
  stbtt_fontinfo info{};
  ASSERT_TRUE(stbtt_InitFont(&info, data.data(), 0));
  std::set<std::string> texts;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BR_SOURCE_DIR "/content")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    collectStrings(nlohmann::json::parse(in), texts);
    ++files;
  }
  ASSERT_GT(files, 3);
  ASSERT_TRUE(texts.contains("RETRY"));
  // The digits and signs the HUD and the input readout write come from printable ASCII.
  std::string ascii;
  for (char c = 0x20; c < 0x7F; ++c) ascii += c;
  texts.insert(ascii);
  for (const std::string& text : texts)
    for (std::size_t at = 0; at < text.size();) {
      const char32_t c = decodeUtf8(text, at);
      if (c < 0x20 || c == 0x7F) continue;  // line breaks and tabs are layout, not glyphs
      EXPECT_NE(stbtt_FindGlyphIndex(&info, static_cast<int>(c)), 0) << "U+" << std::hex << int(c) << " of \"" << text << "\"";
      EXPECT_NE(shippedFont().find(c), nullptr) << "U+" << std::hex << int(c) << " of \"" << text << "\" is not in the atlas";
    }
}
#endif

}  // namespace
}  // namespace engine
