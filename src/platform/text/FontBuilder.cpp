// Turns font file data into a Font: metrics, rasterised glyph atlas and kerning pairs.
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/text/Font.h"
#include "platform/text/FontFile.h"
#include "platform/text/FontOutline.h"
#include "platform/text/FontTables.h"
#include "platform/text/GlyphPacker.h"
#include "platform/text/Utf8.h"

namespace engine {

namespace {

void checkOptions(const FontOptions& o, const std::string& name) {
  const auto fail = [&](const std::string& what) { return FontError(name + ": bad font options: " + what); };
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(o.atlasPixelsPerEm >= 4.0f && o.atlasPixelsPerEm <= 512.0f)) throw fail("atlas pixels per em must be 4 to 512");
  if (o.padding < 0 || o.padding > 32) throw fail("padding must be 0 to 32");
  if (o.pageSize < 16 || o.pageSize > 8192) throw fail("page size must be 16 to 8192");
}

// Printable ASCII first, then the extra characters in their given order, without repeats.
std::vector<char32_t> characterSet(const std::string& extra) {
  std::vector<char32_t> set;
  for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
  // The loop has no step of its own; it relies on decodeUtf8 to move pos past what it read.
  for (std::size_t pos = 0; pos < extra.size();) {
    const char32_t c = decodeUtf8(extra, pos);
    // Control characters below the space are left out, and the search over the set drops repeats,
    // including extras that are already in ASCII.
    if (c >= 0x20 && std::find(set.begin(), set.end(), c) == set.end()) set.push_back(c);
  }
  return set;
}

// The glyphs the font is built with: the font's index of each and the character it draws.
struct GlyphList {
  std::vector<int> indices;
  std::vector<char32_t> codepoints;
};

// Glyph 0 is the font's own missing-glyph box; it stands in for characters outside the set.
GlyphList glyphsInFont(const FontTables& tables, const std::string& extraCharacters) {
  GlyphList list{{0}, {0}};
  for (char32_t c : characterSet(extraCharacters)) {
    const int index = tables.glyphIndex(c);
    if (index == 0) continue;  // the font lacks it; the fallback box is drawn instead
    list.indices.push_back(index);
    list.codepoints.push_back(c);
  }
  return list;
}

// The rasteriser sees only glyphs checked here.
void checkGlyphs(const FontTables& tables, stbtt_fontinfo& info, std::vector<std::uint8_t>& outlines,
                 const std::vector<int>& indices) {
  for (const int index : indices) {
    tables.checkGlyph(index);
    if (const std::size_t at = tables.glyphStart(index); at != tables.glyphStart(index + 1))
      fitBoxToOutline(info, index, outlines.data() + tables.outlineGlyphs() + at);
  }
}

}  // namespace

// The atlas's pages and what drawing their glyphs needs, kept from the load until the first
// pages() call.
struct Font::Atlas {
  std::once_flag drawn;
  std::vector<AtlasPage> pages;        // sizes from the load, pixels once drawn
  std::vector<std::uint8_t> outlines;  // the rasteriser's font (FontTables::outlineFont), until drawn
  stbtt_fontinfo info{};
  std::vector<int> indices;               // the font's glyph of each of the font's glyphs
  std::vector<std::array<int, 4>> boxes;  // each glyph's bitmap box in pixels (x0, y0, x1, y1)
  float pixelScale = 0.0f;
  int padding = 0;
};

class FontBuilder {
 public:
  static Font build(const std::vector<std::uint8_t>& data, const std::string& name, const FontOptions& options);
  // Rasterises the glyphs into the atlas's pages (the first pages() call).
  static void drawGlyphs(const Font& font, Font::Atlas& atlas);

 private:
  // Each glyph's bitmap box in pixels (x0, y0, x1, y1) and its padded atlas cell.
  struct Measured {
    std::vector<CellSize> cells;
    std::vector<std::array<int, 4>> boxes;
  };

  static Measured measureGlyphs(Font& font, const FontTables& tables, stbtt_fontinfo& info, const GlyphList& list,
                                float emPerUnit, float pixelScale, int pad);
  static void makePages(Font& font, const PackResult& packed, int pageSize);
  static void placeGlyphs(Font& font, const Measured& measured, const PackResult& packed, const FontOptions& options);
  static void indexGlyphs(Font& font);
  static void readKerning(Font& font, const FontTables& tables, const GlyphList& list, float emPerUnit);
};

Font FontBuilder::build(const std::vector<std::uint8_t>& data, const std::string& name, const FontOptions& options) {
  checkOptions(options, name);
  const FontTables tables(data, checkFontTables(data, name), name);
  // The rasteriser sees only checked tables, and only checked glyphs.
  Font font;
  font.atlas_ = std::make_shared<Font::Atlas>();
  Font::Atlas& atlas = *font.atlas_;
  atlas.outlines = tables.outlineFont();
  std::vector<std::uint8_t>& outlines = atlas.outlines;
  stbtt_fontinfo& info = atlas.info;
  if (!stbtt_InitFont(&info, outlines.data(), 0)) throw FontError(name + ": not a usable font: required tables missing");

  font.name_ = name;
  font.pixelsPerEm_ = options.atlasPixelsPerEm;
  const float emPerUnit = 1.0f / static_cast<float>(tables.unitsPerEm());
  const float pixelScale = emPerUnit * options.atlasPixelsPerEm;
  font.metrics_ = FontMetrics{tables.ascent() * emPerUnit, tables.descent() * emPerUnit, tables.lineGap() * emPerUnit};

  const GlyphList list = glyphsInFont(tables, options.extraCharacters);
  checkGlyphs(tables, info, outlines, list.indices);
  const Measured measured = measureGlyphs(font, tables, info, list, emPerUnit, pixelScale, options.padding);
  PackResult packed;
  if (!packCells(measured.cells, options.pageSize, packed))
    throw FontError(name + ": glyphs at " + std::to_string(options.atlasPixelsPerEm) +
                    " pixels per em do not fit an atlas page of " + std::to_string(options.pageSize));
  makePages(font, packed, options.pageSize);
  placeGlyphs(font, measured, packed, options);
  atlas.indices = list.indices;
  atlas.boxes = measured.boxes;
  atlas.pixelScale = pixelScale;
  atlas.padding = options.padding;
  indexGlyphs(font);
  readKerning(font, tables, list, emPerUnit);
  return font;
}

FontBuilder::Measured FontBuilder::measureGlyphs(Font& font, const FontTables& tables, stbtt_fontinfo& info,
                                                 const GlyphList& list, float emPerUnit, float pixelScale, int pad) {
  const std::size_t count = list.indices.size();
  Measured m{std::vector<CellSize>(count), std::vector<std::array<int, 4>>(count)};
  font.glyphs_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    Glyph& g = font.glyphs_[i];
    g.codepoint = list.codepoints[i];
    g.advance = tables.advance(list.indices[i]) * emPerUnit;
    auto& box = m.boxes[i];
    box = {0, 0, 0, 0};
    if (!stbtt_IsGlyphEmpty(&info, list.indices[i]))
      stbtt_GetGlyphBitmapBox(&info, list.indices[i], pixelScale, pixelScale, &box[0], &box[1], &box[2], &box[3]);
    g.hasBitmap = box[2] > box[0] && box[3] > box[1];
    if (g.hasBitmap) m.cells[i] = CellSize{box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad};
  }
  return m;
}

void FontBuilder::makePages(Font& font, const PackResult& packed, int pageSize) {
  auto& pages = font.atlas_->pages;
  pages.resize(packed.pageHeights.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    pages[p].width = pageSize;
    pages[p].height = packed.pageHeights[p];
  }
}

void FontBuilder::placeGlyphs(Font& font, const Measured& measured, const PackResult& packed, const FontOptions& options) {
  const int pad = options.padding;
  for (std::size_t i = 0; i < font.glyphs_.size(); ++i) {
    Glyph& g = font.glyphs_[i];
    if (!g.hasBitmap) continue;
    const auto& box = measured.boxes[i];
    const PackedCell cell = packed.cells[i];
    const AtlasPage& page = font.atlas_->pages[cell.page];
    g.page = cell.page;
    g.rect = AtlasRect{cell.x, cell.y, measured.cells[i].width, measured.cells[i].height};
    const float ppem = options.atlasPixelsPerEm;
    g.bearing = Vec2((box[0] - pad) / ppem, -(box[1] - pad) / ppem);  // bitmap y runs down
    g.size = Vec2(g.rect.width / ppem, g.rect.height / ppem);
    g.uvMin = Vec2(float(g.rect.x) / page.width, float(g.rect.y) / page.height);
    g.uvMax = Vec2(float(g.rect.x + g.rect.width) / page.width, float(g.rect.y + g.rect.height) / page.height);
  }
}

void FontBuilder::drawGlyphs(const Font& font, Font::Atlas& atlas) {
  for (AtlasPage& page : atlas.pages) page.pixels.assign(static_cast<std::size_t>(page.width) * page.height, 0);
  const int pad = atlas.padding;
  for (std::size_t i = 0; i < font.glyphs_.size(); ++i) {
    const Glyph& g = font.glyphs_[i];
    if (!g.hasBitmap) continue;
    const auto& box = atlas.boxes[i];
    AtlasPage& page = atlas.pages[g.page];
    stbtt_MakeGlyphBitmap(&atlas.info, &page.pixels[static_cast<std::size_t>(g.rect.y + pad) * page.width + g.rect.x + pad],
                          box[2] - box[0], box[3] - box[1], page.width, atlas.pixelScale, atlas.pixelScale, atlas.indices[i]);
  }
  atlas.outlines = {};
  atlas.indices = {};
  atlas.boxes = {};
}

// Characters to glyphs: a table for ASCII, a sorted list for the rest.
void FontBuilder::indexGlyphs(Font& font) {
  std::fill(std::begin(font.asciiIndex_), std::end(font.asciiIndex_), std::int16_t{-1});
  for (std::size_t i = 1; i < font.glyphs_.size(); ++i) {
    const char32_t c = font.glyphs_[i].codepoint;
    if (c < 128) font.asciiIndex_[c] = static_cast<std::int16_t>(i);
    else font.otherIndex_.emplace_back(c, static_cast<int>(i));
  }
  std::sort(font.otherIndex_.begin(), font.otherIndex_.end());
}

void FontBuilder::readKerning(Font& font, const FontTables& tables, const GlyphList& list, float emPerUnit) {
  // The fallback box (first in the list) is never kerned.
  const std::size_t n = list.indices.size() - 1;
  const std::vector<int> kerns = tables.kerningTable(std::vector<int>(list.indices.begin() + 1, list.indices.end()));
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b)
      if (const int kern = kerns[a * n + b]; kern != 0)
        font.kerning_.emplace_back((std::uint64_t{list.codepoints[a + 1]} << 32) | list.codepoints[b + 1], kern * emPerUnit);
  std::sort(font.kerning_.begin(), font.kerning_.end());
}

const std::vector<AtlasPage>& Font::pages() const {
  std::call_once(atlas_->drawn, [this] { FontBuilder::drawGlyphs(*this, *atlas_); });
  return atlas_->pages;
}

std::size_t Font::pageCount() const { return atlas_->pages.size(); }

Font Font::loadFile(const std::string& path, const FontOptions& options) {
  // The path doubles as the font's name, so errors raised while building name the file.
  return FontBuilder::build(readFontFile(path), path, options);
}

Font Font::loadMemory(const std::vector<std::uint8_t>& data, const std::string& name, const FontOptions& options) {
  return FontBuilder::build(data, name, options);
}

}  // namespace engine
