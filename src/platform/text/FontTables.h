#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The tables of a TrueType font the text reads, each read checked against its table's length:
// damaged data is a FontError ("name: not a usable font: what"), never a read past the end.
// Character map, advances and kerning are read here; the rasteriser only gets glyph shapes
// checked by checkGlyph, in a copy of the font that holds nothing else (outlineFont).
class FontTables {
 public:
  // `data` must outlive this; `offset` is where the font starts (checkFontTables).
  FontTables(const std::vector<std::uint8_t>& data, int offset, const std::string& name);

  int glyphCount() const { return glyphCount_; }
  int unitsPerEm() const { return unitsPerEm_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineGap() const { return lineGap_; }

  // The glyph of a character, 0 (the missing-glyph box) when the font has none.
  int glyphIndex(char32_t c) const;
  // Advance width in font units.
  int advance(int glyph) const;
  // Pen adjustment between two glyphs in font units, from the positioning table's pair
  // adjustments when it has any, else from the kerning table.
  int kerning(int left, int right) const;
  // kerning() of every pair of the glyphs, left glyph by row, each glyph looked up once per pair
  // table instead of once per pair.
  std::vector<int> kerningTable(const std::vector<int>& glyphs) const;

  // Checks the glyph's outline data (and that of the glyphs it is made of) for the rasteriser.
  void checkGlyph(int glyph) const;
  // The font reduced to the checked tables the rasteriser reads: header, metrics, glyph
  // locations and shapes, and an empty character map.
  std::vector<std::uint8_t> outlineFont() const;

  // Where the glyph's outline starts in the glyph table; the next glyph's start is its end.
  std::size_t glyphStart(int glyph) const;
  // Where the glyph table starts in outlineFont().
  std::size_t outlineGlyphs() const { return 12 + 7 * 16 + 36; }

  // A table's bytes; size 0 when the font has no such table.
  struct Table {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    const char* tag = "";
  };

 private:
  [[noreturn]] void fail(const std::string& what) const;
  std::uint16_t u16(const Table& t, std::size_t at) const;
  std::int16_t s16(const Table& t, std::size_t at) const { return static_cast<std::int16_t>(u16(t, at)); }
  std::uint32_t u32(const Table& t, std::size_t at) const;
  Table table(const char* tag, std::size_t minimumSize) const;

  void chooseCharacterMap();
  int mapFormat4(char32_t c) const;
  int mapFormat12(char32_t c) const;
  int coverageIndex(std::size_t coverage, int glyph) const;
  int glyphClass(std::size_t classDef, int glyph) const;
  struct PairLeft {
    int format = 0;  // 0: the subtable gives the left glyph nothing
    std::size_t advanceAt = 0, recordSize = 0;
    std::size_t set = 0;        // format 1: the left glyph's pair set
    std::size_t leftClass = 0;  // format 2
  };
  PairLeft pairLeft(std::size_t subtable, int left) const;
  int rightClass(std::size_t subtable, int right) const;
  template <class RightClass>
  bool pairAdjustment(std::size_t subtable, const PairLeft& l, int right, RightClass rightClassOf, int& value) const;
  int kernTableValue(int left, int right) const;
  void checkGlyph(int glyph, int depth) const;

  const std::vector<std::uint8_t>& data_;
  std::size_t offset_;
  std::string name_;
  Table head_, hhea_, maxp_, hmtx_, loca_, glyf_, cmap_, kern_, gpos_;
  int glyphCount_ = 0;
  int unitsPerEm_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int longMetrics_ = 0;
  bool longLocations_ = false;
  std::size_t map_ = 0;  // the chosen character map subtable, in cmap_
  int mapFormat_ = 0;
  std::vector<std::size_t> pairLookups_;  // pair adjustment subtables, in gpos_
  enum class Check : std::uint8_t { notYet, underWay, fine };
  mutable std::vector<Check> checked_;  // per glyph
  mutable std::vector<float> reach_;    // per glyph checked: the largest coordinate of its outline
};

}  // namespace engine
