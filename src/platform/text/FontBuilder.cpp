// Turns font file data into a Font: metrics, rasterised glyph atlas and kerning pairs.
#include <stb_truetype.h>

#include <algorithm>
#include <array>

#include "platform/text/Font.h"
#include "platform/text/FontFile.h"
#include "platform/text/FontOutline.h"
#include "platform/text/FontTables.h"
#include "platform/text/GlyphPacker.h"
#include "platform/text/Utf8.h"

namespace engine {

class FontBuilder {
 public:
  static Font build(std::vector<std::uint8_t> data, const std::string& name, const FontOptions& options);
};

namespace {

void checkOptions(const FontOptions& o, const std::string& name) {
  const auto fail = [&](const std::string& what) { return FontError(name + ": bad font options: " + what); };
  if (!(o.atlasPixelsPerEm >= 4.0f && o.atlasPixelsPerEm <= 512.0f)) throw fail("atlas pixels per em must be 4 to 512");
  if (o.padding < 0 || o.padding > 32) throw fail("padding must be 0 to 32");
  if (o.pageSize < 16 || o.pageSize > 8192) throw fail("page size must be 16 to 8192");
}

// Printable ASCII first, then the extra characters in their given order, without repeats.
std::vector<char32_t> characterSet(const std::string& extra) {
  std::vector<char32_t> set;
  for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
  for (std::size_t pos = 0; pos < extra.size();) {
    const char32_t c = decodeUtf8(extra, pos);
    if (c >= 0x20 && std::find(set.begin(), set.end(), c) == set.end()) set.push_back(c);
  }
  return set;
}

}  // namespace

Font FontBuilder::build(std::vector<std::uint8_t> data, const std::string& name, const FontOptions& options) {
  checkOptions(options, name);
  const FontTables tables(data, checkFontTables(data, name), name);
  // The rasteriser sees only checked tables, and only glyphs checked below.
  std::vector<std::uint8_t> outlines = tables.outlineFont();
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, outlines.data(), 0)) throw FontError(name + ": not a usable font: required tables missing");

  Font font;
  font.name_ = name;
  font.pixelsPerEm_ = options.atlasPixelsPerEm;
  const float emPerUnit = 1.0f / static_cast<float>(tables.unitsPerEm());
  const float pixelScale = emPerUnit * options.atlasPixelsPerEm;
  font.metrics_ = FontMetrics{tables.ascent() * emPerUnit, tables.descent() * emPerUnit, tables.lineGap() * emPerUnit};

  // Glyph 0 is the font's own missing-glyph box; it stands in for characters outside the set.
  std::vector<int> glyphIndices{0};
  std::vector<char32_t> codepoints{0};
  for (char32_t c : characterSet(options.extraCharacters)) {
    const int index = tables.glyphIndex(c);
    if (index == 0) continue;  // the font lacks it; the fallback box is drawn instead
    glyphIndices.push_back(index);
    codepoints.push_back(c);
  }
  for (const int index : glyphIndices) {
    tables.checkGlyph(index);
    if (const std::size_t at = tables.glyphStart(index); at != tables.glyphStart(index + 1))
      fitBoxToOutline(info, index, outlines.data() + tables.outlineGlyphs() + at);
  }

  const int pad = options.padding;
  std::vector<CellSize> cells(glyphIndices.size());
  std::vector<std::array<int, 4>> boxes(glyphIndices.size());
  font.glyphs_.resize(glyphIndices.size());
  for (std::size_t i = 0; i < glyphIndices.size(); ++i) {
    Glyph& g = font.glyphs_[i];
    g.codepoint = codepoints[i];
    g.advance = tables.advance(glyphIndices[i]) * emPerUnit;
    auto& box = boxes[i];
    box = {0, 0, 0, 0};
    if (!stbtt_IsGlyphEmpty(&info, glyphIndices[i]))
      stbtt_GetGlyphBitmapBox(&info, glyphIndices[i], pixelScale, pixelScale, &box[0], &box[1], &box[2], &box[3]);
    g.hasBitmap = box[2] > box[0] && box[3] > box[1];
    if (g.hasBitmap) cells[i] = CellSize{box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad};
  }

  PackResult packed;
  if (!packCells(cells, options.pageSize, packed))
    throw FontError(name + ": glyphs at " + std::to_string(options.atlasPixelsPerEm) +
                    " pixels per em do not fit an atlas page of " + std::to_string(options.pageSize));
  font.pages_.resize(packed.pageHeights.size());
  for (std::size_t p = 0; p < font.pages_.size(); ++p) {
    AtlasPage& page = font.pages_[p];
    page.width = options.pageSize;
    page.height = packed.pageHeights[p];
    page.pixels.assign(static_cast<std::size_t>(page.width) * page.height, 0);
  }

  for (std::size_t i = 0; i < glyphIndices.size(); ++i) {
    Glyph& g = font.glyphs_[i];
    if (!g.hasBitmap) continue;
    const auto& box = boxes[i];
    const PackedCell cell = packed.cells[i];
    AtlasPage& page = font.pages_[cell.page];
    g.page = cell.page;
    g.rect = AtlasRect{cell.x, cell.y, cells[i].width, cells[i].height};
    stbtt_MakeGlyphBitmap(&info, &page.pixels[static_cast<std::size_t>(cell.y + pad) * page.width + cell.x + pad],
                          box[2] - box[0], box[3] - box[1], page.width, pixelScale, pixelScale, glyphIndices[i]);
    const float ppem = options.atlasPixelsPerEm;
    g.bearing = Vec2((box[0] - pad) / ppem, -(box[1] - pad) / ppem);  // bitmap y runs down
    g.size = Vec2(g.rect.width / ppem, g.rect.height / ppem);
    g.uvMin = Vec2(float(g.rect.x) / page.width, float(g.rect.y) / page.height);
    g.uvMax = Vec2(float(g.rect.x + g.rect.width) / page.width, float(g.rect.y + g.rect.height) / page.height);
  }

  std::fill(std::begin(font.asciiIndex_), std::end(font.asciiIndex_), std::int16_t{-1});
  for (std::size_t i = 1; i < font.glyphs_.size(); ++i) {
    const char32_t c = font.glyphs_[i].codepoint;
    if (c < 128)
      font.asciiIndex_[c] = static_cast<std::int16_t>(i);
    else
      font.otherIndex_.emplace_back(c, static_cast<int>(i));
  }
  std::sort(font.otherIndex_.begin(), font.otherIndex_.end());

  for (std::size_t a = 1; a < glyphIndices.size(); ++a)
    for (std::size_t b = 1; b < glyphIndices.size(); ++b)
      if (const int kern = tables.kerning(glyphIndices[a], glyphIndices[b]); kern != 0)
        font.kerning_.emplace_back((std::uint64_t{codepoints[a]} << 32) | codepoints[b], kern * emPerUnit);
  std::sort(font.kerning_.begin(), font.kerning_.end());
  return font;
}

Font Font::loadFile(const std::string& path, const FontOptions& options) {
  return FontBuilder::build(readFontFile(path), path, options);
}

Font Font::loadMemory(std::vector<std::uint8_t> data, const std::string& name, const FontOptions& options) {
  return FontBuilder::build(std::move(data), name, options);
}

}  // namespace engine
