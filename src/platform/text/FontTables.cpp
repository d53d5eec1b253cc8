/*
 * Finds the tables of a TrueType font in its raw bytes and reads numbers straight from them on
 * demand, with nothing unpacked up front. The constructor locates the tables, checks the counts
 * that later lookups index by, picks one character map and gathers the pair adjustment subtables.
 * After that, lookups go through u16, s16 and u32, which throw on a read past the table's end, so
 * the search code carries few length checks of its own. checkGlyph walks an outline and remembers
 * its verdict and reach per glyph in mutable vectors, so it changes state although it is const.
 * outlineFont writes a small font with the tables copied as they are, so glyphs have to go through
 * checkGlyph separately.
 */
#include "platform/text/FontTables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/text/Font.h"

namespace engine {

namespace {
// Composite glyphs are made of glyphs; real fonts nest them two or three deep.
constexpr int kMaxGlyphNesting = 8;

// Font data is big-endian: bytes 0x01 0x02 give 258. There is no bounds check here, so the caller
// must already know that two bytes are there.
std::uint16_t load16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFFu);
}
}  // namespace

void FontTables::fail(const std::string& what) const { throw FontError(name_ + ": not a usable font: " + what); }

// The room left is compared by subtraction because at + 2 could wrap for a huge offset. A missing
// table has size 0, so any read from it fails here too.
std::uint16_t FontTables::u16(const Table& t, std::size_t at) const {
  if (at > t.size || t.size - at < 2) fail(std::string("table '") + t.tag + "' is damaged (a read past its end)");
  return load16(t.bytes + at);
}

std::uint32_t FontTables::u32(const Table& t, std::size_t at) const { return (std::uint32_t{u16(t, at)} << 16) | u16(t, at + 2); }

// A minimumSize of 0 makes the table optional: a missing one comes back with null bytes instead of
// failing. The result keeps the tag pointer for error messages, so pass a string literal.
FontTables::Table FontTables::table(const char* tag, std::size_t minimumSize) const {
  // The directory was checked: every table lies inside the data.
  const std::size_t count = load16(data_.data() + offset_ + 4);
  for (std::size_t i = 0; i < count; ++i) {
    // The directory is a 12-byte header followed by 16-byte records of tag, checksum, offset and
    // length. The offset counts from the start of the data and not from offset_, which is why
    // start is added to data_.data() alone.
    const std::uint8_t* record = data_.data() + offset_ + 12 + i * 16;
    if (std::memcmp(record, tag, 4) != 0) continue;
    const std::size_t start = (std::size_t{load16(record + 8)} << 16) | load16(record + 10);
    const std::size_t size = (std::size_t{load16(record + 12)} << 16) | load16(record + 14);
    if (size < minimumSize) fail(std::string("table '") + tag + "' is too short");
    return {data_.data() + start, size, tag};
  }
  if (minimumSize > 0) fail(std::string("table '") + tag + "' is missing");
  return {nullptr, 0, tag};
}

FontTables::FontTables(const std::vector<std::uint8_t>& data, int offset, const std::string& name)
    : data_(data), offset_(static_cast<std::size_t>(offset)), name_(name) {
  head_ = table("head", 54);
  hhea_ = table("hhea", 36);
  maxp_ = table("maxp", 6);
  cmap_ = table("cmap", 4);
  // The size loca needs depends on the glyph count and the location format, both still unread, so
  // this tests presence alone; the sized lookup comes further down.
  if (!table("glyf", 0).bytes || !table("loca", 0).bytes) fail("no TrueType outlines (glyf and loca tables)");
  glyf_ = table("glyf", 0);
  glyphCount_ = u16(maxp_, 4);
  if (glyphCount_ == 0) fail("no glyphs");
  unitsPerEm_ = u16(head_, 18);
  if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) fail("units per em must be 16 to 16384, found " + std::to_string(unitsPerEm_));
  const int locationFormat = s16(head_, 50);
  if (locationFormat != 0 && locationFormat != 1) fail("unknown glyph location format " + std::to_string(locationFormat));
  longLocations_ = locationFormat == 1;
  // One entry more than there are glyphs, because a glyph ends where the next one starts. With 100
  // glyphs that is 202 bytes in the short format and 404 in the long one.
  loca_ = table("loca", (static_cast<std::size_t>(glyphCount_) + 1) * (longLocations_ ? 4 : 2));
  ascent_ = s16(hhea_, 4);
  descent_ = s16(hhea_, 6);
  lineGap_ = s16(hhea_, 8);
  longMetrics_ = u16(hhea_, 34);
  // advance() falls back on the last full entry, so there must be at least one.
  if (longMetrics_ == 0 || longMetrics_ > glyphCount_)
    fail("metrics table counts " + std::to_string(longMetrics_) + " advances for " + std::to_string(glyphCount_) + " glyphs");
  hmtx_ = table("hmtx", static_cast<std::size_t>(longMetrics_) * 4);
  chooseCharacterMap();

  kern_ = table("kern", 0);
  gpos_ = table("GPOS", 0);
  if (gpos_.bytes) {
    // Offsets are nested: the lookup list counts from the start of the table, a lookup from the
    // list, and a subtable from its lookup. The sums stored in pairLookups_ are therefore offsets
    // from the start of gpos_, in the font's lookup order, which decides which subtable wins for a
    // pair.
    const std::size_t lookups = u16(gpos_, 8);
    for (std::size_t i = 0, n = u16(gpos_, lookups); i < n; ++i) {
      const std::size_t lookup = lookups + u16(gpos_, lookups + 2 + 2 * i);
      if (u16(gpos_, lookup) != 2) continue;  // pair adjustment
      for (std::size_t s = 0, m = u16(gpos_, lookup + 4); s < m; ++s)
        pairLookups_.push_back(lookup + u16(gpos_, lookup + 6 + 2 * s));
    }
  }
  // Sized once, here. checkGlyph holds a reference into checked_ while it recurses, so the vector
  // must not grow later.
  checked_.assign(static_cast<std::size_t>(glyphCount_), Check::notYet);
  reach_.assign(static_cast<std::size_t>(glyphCount_), 0.0f);
}

// ---- character map ---------------------------------------------------------------------------

void FontTables::chooseCharacterMap() {
  // Unicode maps only: full Unicode (format 12) before the basic plane (format 4).
  int best = 0;
  // Each record is 8 bytes: platform, encoding and a 32-bit offset from the start of cmap.
  for (std::size_t i = 0, n = u16(cmap_, 2); i < n; ++i) {
    const int platform = u16(cmap_, 4 + 8 * i);
    const int encoding = u16(cmap_, 6 + 8 * i);
    const std::size_t at = u32(cmap_, 8 + 8 * i);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode) continue;
    const int format = u16(cmap_, at);
    // Rank 0 can't beat the starting value of best, so maps in other formats are passed over.
    // Between two maps of equal rank the earlier one stays.
    const int rank = format == 12 ? 2 : format == 4 ? 1 : 0;
    if (rank > best) {
      best = rank;
      map_ = at;
      mapFormat_ = format;
    }
  }
  if (best == 0) fail("no Unicode character map");
}

int FontTables::mapFormat4(char32_t c) const {
  if (c > 0xFFFF) return 0;
  // The field holds twice the segment count. Four parallel arrays follow, with a 2-byte pad after
  // the first, which is the extra 2 in starts.
  const std::size_t segments = u16(cmap_, map_ + 6) / 2;
  const std::size_t ends = map_ + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    ranges = deltas + 2 * segments;
  // The first segment ending at or after c (ends are ascending).
  std::size_t lo = 0, hi = segments;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (u16(cmap_, ends + 2 * mid) < c) lo = mid + 1;
    else hi = mid;
  }
  if (lo == segments) return 0;
  const std::uint32_t start = u16(cmap_, starts + 2 * lo);
  if (c < start) return 0;
  const std::uint32_t delta = u16(cmap_, deltas + 2 * lo);
  const std::size_t rangeAt = ranges + 2 * lo;
  const std::uint32_t range = u16(cmap_, rangeAt);
  // The sum wraps at 65536, which is how a delta can lower the number: c = 65 with delta 65500
  // gives 65565, which becomes glyph 29.
  if (range == 0) return static_cast<int>((c + delta) & 0xFFFFu);
  // The range offset counts from the place where it is itself stored. With range 4 and c three
  // past the start, the glyph is read at rangeAt + 10. A stored 0 means no glyph and must not get
  // the delta.
  const std::uint32_t glyph = u16(cmap_, rangeAt + range + 2 * (c - start));
  return glyph == 0 ? 0 : static_cast<int>((glyph + delta) & 0xFFFFu);
}

// Binary search over 12-byte groups of first character, last character and first glyph, which must
// be ascending. A group from 0x4E00 whose first glyph is 100 maps 0x4E05 to 105. The cap on the
// result keeps it positive as an int, so that a damaged group is caught by the range check in
// glyphIndex().
int FontTables::mapFormat12(char32_t c) const {
  const std::size_t groups = u32(cmap_, map_ + 12);
  std::size_t lo = 0, hi = groups;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::size_t group = map_ + 16 + 12 * mid;
    if (u32(cmap_, group + 4) < c) lo = mid + 1;
    else if (u32(cmap_, group) > c) hi = mid;
    else
      return static_cast<int>(std::min<std::uint64_t>(u32(cmap_, group + 8) + std::uint64_t{c - u32(cmap_, group)}, 0xFFFFFFu));
  }
  return 0;
}

int FontTables::glyphIndex(char32_t c) const {
  const int glyph = mapFormat_ == 12 ? mapFormat12(c) : mapFormat4(c);
  // The map is font data and may name glyphs that don't exist. Stopping them here lets callers use
  // the result as an index into per-glyph data.
  if (glyph >= glyphCount_) fail("character map gives glyph " + std::to_string(glyph) + " of " + std::to_string(glyphCount_));
  return glyph;
}

// Entries are 4 bytes with the advance first. Glyphs after the last entry share its advance: with
// 3 entries, glyph 10 reads entry 2, at byte 8.
int FontTables::advance(int glyph) const { return u16(hmtx_, 4 * static_cast<std::size_t>(std::min(glyph, longMetrics_ - 1))); }

// ---- kerning ---------------------------------------------------------------------------------

int FontTables::coverageIndex(std::size_t coverage, int glyph) const {
  // The result is the glyph's position among the covered glyphs, which selects its pair set in
  // pairLeft(), or -1 when it isn't covered. Both formats are sorted by glyph.
  const int format = u16(gpos_, coverage);
  const std::size_t count = u16(gpos_, coverage + 2);
  std::size_t lo = 0, hi = count;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (format == 1) {
      const int g = u16(gpos_, coverage + 4 + 2 * mid);
      if (g == glyph) return static_cast<int>(mid);
      (g < glyph ? lo = mid + 1 : hi = mid);
    } else if (format == 2) {
      // A range is first glyph, last glyph and the index of the first. For glyphs 40 to 49 with
      // index 7, glyph 43 gives 10.
      const std::size_t range = coverage + 4 + 6 * mid;
      if (u16(gpos_, range + 2) < glyph) lo = mid + 1;
      else if (u16(gpos_, range) > glyph) hi = mid;
      else return u16(gpos_, range + 4) + glyph - u16(gpos_, range);
    } else {
      return -1;
    }
  }
  return -1;
}

// Format 1 is an array of classes from a first glyph on, format 2 a sorted list of glyph ranges. A
// glyph that neither lists is in class 0, which is a real class with its own row or column in the
// pair matrix, not a sign of failure.
int FontTables::glyphClass(std::size_t classDef, int glyph) const {
  const int format = u16(gpos_, classDef);
  if (format == 1) {
    const int first = u16(gpos_, classDef + 2);
    if (glyph < first || glyph - first >= u16(gpos_, classDef + 4)) return 0;
    return u16(gpos_, classDef + 6 + 2 * static_cast<std::size_t>(glyph - first));
  }
  if (format != 2) return 0;
  std::size_t lo = 0, hi = u16(gpos_, classDef + 2);
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    const std::size_t range = classDef + 4 + 6 * mid;
    if (u16(gpos_, range + 2) < glyph) lo = mid + 1;
    else if (u16(gpos_, range) > glyph) hi = mid;
    else return u16(gpos_, range + 4);
  }
  return 0;
}

// What a pair adjustment subtable gives a left glyph, read once for all its right glyphs: the
// format (0 when it gives this glyph nothing) and where its pairs are.
FontTables::PairLeft FontTables::pairLeft(std::size_t subtable, int left) const {
  PairLeft l;
  const int format = u16(gpos_, subtable);
  if (format != 1 && format != 2) return l;
  const int index = coverageIndex(subtable + u16(gpos_, subtable + 2), left);
  if (index < 0) return l;
  const int first = u16(gpos_, subtable + 4), second = u16(gpos_, subtable + 6);
  if (!(first & 4)) return l;  // no advance change
  // A value record holds one 2-byte field for each bit set in its format, lowest bit first, so the
  // advance (bit 4) comes after the fields of bits 1 and 2. The right glyph's record follows the
  // left one's. With first = 5 and second = 0 the advance is at byte 2 of a 4-byte record.
  l.advanceAt = 2 * static_cast<std::size_t>(std::popcount(static_cast<unsigned>(first & 3)));
  l.recordSize = 2 * static_cast<std::size_t>(std::popcount(static_cast<unsigned>(first & 0xFF)) +
                                              std::popcount(static_cast<unsigned>(second & 0xFF)));
  if (format == 1) {
    if (static_cast<std::size_t>(index) >= u16(gpos_, subtable + 8)) return l;
    l.set = subtable + u16(gpos_, subtable + 10 + 2 * static_cast<std::size_t>(index));
  } else {
    l.leftClass = static_cast<std::size_t>(glyphClass(subtable + u16(gpos_, subtable + 8), left));
  }
  // Set last, so that each early return above leaves format at 0 and callers skip the subtable.
  l.format = format;
  return l;
}

// Valid for class subtables (format 2) alone; in format 1 the same offset holds part of the pair
// set list. pairAdjustment() therefore asks for the class through a callable, after it has ruled
// format 1 out.
int FontTables::rightClass(std::size_t subtable, int right) const {
  return glyphClass(subtable + u16(gpos_, subtable + 10), right);
}

// The left glyph's horizontal advance change before the right one, when the subtable has the
// pair. `rightClassOf` gives the right glyph's class, for the class format.
template <class RightClass>
bool FontTables::pairAdjustment(std::size_t subtable, const PairLeft& l, int right, RightClass rightClassOf, int& value) const {
  if (l.format == 1) {
    std::size_t lo = 0, hi = u16(gpos_, l.set);
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      // Each pair is the right glyph's number (2 bytes) and then its values, sorted by that
      // number.
      const std::size_t record = l.set + 2 + (2 + l.recordSize) * mid;
      const int g = u16(gpos_, record);
      if (g == right) {
        value = s16(gpos_, record + 2 + l.advanceAt);
        return true;
      }
      (g < right ? lo = mid + 1 : hi = mid);
    }
    return false;
  }
  if (l.format != 2) return false;
  const auto classOfRight = static_cast<std::size_t>(rightClassOf());
  const std::size_t leftClasses = u16(gpos_, subtable + 12), rightClasses = u16(gpos_, subtable + 14);
  if (l.leftClass >= leftClasses || classOfRight >= rightClasses) return false;
  // The matrix is stored row by row, one row per left class. Left class 2 and right class 3 with 5
  // right classes is record 13; with 2-byte records it starts at 16 + 26 = 42.
  value = s16(gpos_, subtable + 16 + (l.leftClass * rightClasses + classOfRight) * l.recordSize + l.advanceAt);
  // A zero from the matrix still counts as found, so later subtables aren't asked about this pair.
  return true;
}

int FontTables::kernTableValue(int left, int right) const {
  // The first subtable, when it is a horizontal list of pairs (format 0).
  if (u16(kern_, 0) != 0 || u16(kern_, 2) == 0) return 0;
  const int coverage = u16(kern_, 8);
  // The low bit marks horizontal kerning, and the high byte is the subtable's format.
  if ((coverage & 1) == 0 || (coverage >> 8) != 0) return 0;
  // Pairs are sorted by left glyph and then right, so both fit one number to compare: left 3 and
  // right 5 make 0x00030005, the same as the 4 bytes stored in the file.
  const std::uint32_t key = (static_cast<std::uint32_t>(left) << 16) | static_cast<std::uint32_t>(right);
  std::size_t lo = 0, hi = u16(kern_, 10);
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    const std::uint32_t pair = u32(kern_, 18 + 6 * mid);
    if (pair == key) return s16(kern_, 22 + 6 * mid);
    (pair < key ? lo = mid + 1 : hi = mid);
  }
  return 0;
}

int FontTables::kerning(int left, int right) const {
  if (!pairLookups_.empty()) {
    for (const std::size_t subtable : pairLookups_)
      if (int value = 0; pairAdjustment(
              subtable, pairLeft(subtable, left), right, [&] { return rightClass(subtable, right); }, value))
        return value;
    // Once the font has pair adjustments the kerning table isn't consulted, even for a pair they
    // lack. kerningTable() keeps the same rule.
    return 0;
  }
  return kern_.bytes ? kernTableValue(left, right) : 0;
}

std::vector<int> FontTables::kerningTable(const std::vector<int>& glyphs) const {
  const std::size_t n = glyphs.size();
  std::vector<int> values(n * n, 0);
  if (pairLookups_.empty()) {
    if (kern_.bytes)
      for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) values[a * n + b] = kernTableValue(glyphs[a], glyphs[b]);
    return values;
  }
  // A pair takes its value from the first subtable that has it, as in kerning(); a right
  // glyph's class is read once per subtable, and only when a pair needs it.
  std::vector<bool> found(n * n, false);
  // Counts the settled pairs of each left glyph, so that a full row skips the coverage search in
  // the remaining subtables.
  std::vector<std::size_t> foundInRow(n, 0);
  std::vector<int> classes(n);
  std::vector<bool> classRead(n);
  for (const std::size_t subtable : pairLookups_) {
    // Class numbers belong to one subtable, so those read for the previous one mean nothing here.
    std::fill(classRead.begin(), classRead.end(), false);
    for (std::size_t a = 0; a < n; ++a) {
      if (foundInRow[a] == n) continue;
      const PairLeft l = pairLeft(subtable, glyphs[a]);
      if (l.format == 0) continue;
      for (std::size_t b = 0; b < n; ++b) {
        // An earlier subtable has settled this pair; going on would let a later one overwrite it.
        if (found[a * n + b]) continue;
        const auto classOfRight = [&] {
          if (!classRead[b]) classes[b] = rightClass(subtable, glyphs[b]);
          classRead[b] = true;
          return classes[b];
        };
        if (int value = 0; pairAdjustment(subtable, l, glyphs[b], classOfRight, value)) {
          values[a * n + b] = value;
          found[a * n + b] = true;
          ++foundInRow[a];
        }
      }
    }
  }
  return values;
}

// ---- glyph shapes ----------------------------------------------------------------------------

std::size_t FontTables::glyphStart(int glyph) const {
  // glyph may equal glyphCount_, which gives the end of the last glyph. The short format stores
  // half the offset: 150 stands for byte 300.
  const std::size_t g = static_cast<std::size_t>(glyph);
  return longLocations_ ? u32(loca_, 4 * g) : std::size_t{u16(loca_, 2 * g)} * 2;
}

void FontTables::checkGlyph(int glyph) const { checkGlyph(glyph, 0); }

// Walks the glyph and its parts depth first. A glyph is underWay while its parts are checked, so
// meeting it again means it contains itself. A failure leaves it underWay, and asking again fails
// too. Glyphs already fine return at once, before the depth test.
void FontTables::checkGlyph(int glyph, int depth) const {
  const std::string which = "glyph " + std::to_string(glyph);
  if (glyph < 0 || glyph >= glyphCount_) fail("a composite glyph names " + which + " of " + std::to_string(glyphCount_));
  Check& state = checked_[static_cast<std::size_t>(glyph)];
  if (state == Check::fine) return;
  if (state == Check::underWay || depth > kMaxGlyphNesting) fail(which + " is made of itself or nests too deep");
  const std::size_t start = glyphStart(glyph), end = glyphStart(glyph + 1);
  if (start > end || end > glyf_.size) fail(which + " lies outside the glyph table");
  if (start == end) {  // no outline: a blank
    state = Check::fine;
    return;
  }
  state = Check::underWay;
  // Reads are bounded by this glyph's own length, so a damaged outline can't run on into the next
  // glyph's bytes.
  const Table shape{glyf_.bytes + start, end - start, "glyf"};
  const auto damaged = [&] { fail(which + " is damaged (its outline runs past its end)"); };
  if (shape.size < 10) damaged();
  // A negative count marks a composite glyph.
  const int contours = s16(shape, 0);
  if (contours >= 0) {
    std::size_t at = 10;
    std::size_t points = 0;
    std::vector<bool> lonePoint;  // per point: the only point of its contour
    for (int i = 0; i < contours; ++i, at += 2) {
      const std::size_t last = u16(shape, at);
      // Each contour gives the index of its last point, and these must rise. After ends 3 and 7,
      // points is 8; another 7 gives 8 again and fails. An end of 8 would be a contour of the
      // single point 8.
      if (last + 1 < points || (i > 0 && last + 1 == points)) fail(which + " has contours out of order");
      lonePoint.resize(last + 1, false);
      lonePoint[last] = last == points;
      points = last + 1;
    }
    at += 2 + u16(shape, at);  // instructions
    std::vector<std::uint8_t> flags(points);
    int repeat = 0;
    // Flags are run-length coded: bit 8 means that the next byte says how many more points share
    // them, so 9 followed by 3 covers four points. They are expanded because the x and the y pass
    // below both need them.
    for (std::size_t p = 0; p < points; ++p) {
      if (repeat > 0) {
        --repeat;
        flags[p] = flags[p - 1];
      } else {
        if (at >= shape.size) damaged();
        flags[p] = shape.bytes[at++];
        if (flags[p] & 8) {
          if (at >= shape.size) damaged();
          repeat = shape.bytes[at++];
        }
      }
      // The rasteriser reads on past a contour that starts off the curve.
      if (lonePoint[p] && !(flags[p] & 1)) fail(which + " has a contour of one point off the curve");
    }
    // The coordinates, as deltas: their reach bounds where composites may place this glyph.
    float farthest = 0.0f;
    // All x deltas come first, then all y deltas. With the short bit set, the delta is one byte
    // and the other bit is its sign: byte 5 without it moves by -5. With the short bit clear, the
    // other bit means no change and takes no bytes; otherwise a signed 16-bit delta follows.
    for (const auto& [shortBit, sameBit] : {std::pair{2, 16}, std::pair{4, 32}}) {
      int v = 0;
      for (std::size_t p = 0; p < points; ++p) {
        if (flags[p] & shortBit) {
          if (at >= shape.size) damaged();
          v += (flags[p] & sameBit) ? shape.bytes[at] : -shape.bytes[at];
          ++at;
        } else if (!(flags[p] & sameBit)) {
          v += s16(shape, at);
          at += 2;
        }
        farthest = std::max(farthest, std::fabs(static_cast<float>(v)));
      }
    }
    reach_[static_cast<std::size_t>(glyph)] = farthest;
  } else {
    std::size_t at = 10;
    for (bool more = true; more;) {
      const int flags = u16(shape, at);
      const int component = u16(shape, at + 2);
      if (!(flags & 2)) fail(which + " places a part by matching points, which is not supported");
      const bool words = flags & 1;
      // Without the words flag both offsets share one 16-bit value as signed bytes, x in the high
      // one: 0xFE05 is dx -2 and dy 5.
      const float dx = words ? s16(shape, at + 4) : static_cast<std::int8_t>(u16(shape, at + 4) >> 8);
      const float dy = words ? s16(shape, at + 6) : static_cast<std::int8_t>(u16(shape, at + 4) & 0xFF);
      at += 4 + (words ? 4 : 2);
      float m[4] = {1, 0, 0, 1};
      // Signed fixed point with 14 fraction bits: 0x2000 is 0.5.
      const auto f2dot14 = [&](std::size_t p) { return s16(shape, p) / 16384.0f; };
      if (flags & 8) {
        m[0] = m[3] = f2dot14(at);
        at += 2;
      } else if (flags & 0x40) {
        m[0] = f2dot14(at);
        m[3] = f2dot14(at + 2);
        at += 4;
      } else if (flags & 0x80) {
        for (std::size_t i = 0; i < 4; ++i) m[i] = f2dot14(at + 2 * i);
        at += 8;
      }
      if (at > shape.size) damaged();
      // Must come before the bound below, because this call fills in the part's reach_.
      checkGlyph(component, depth + 1);
      // Placed parts must stay within the rasteriser's 16-bit coordinates (offsets scaled or not).
      // The matrix may be applied and the result scaled again by its column lengths, so the bound
      // takes the scale twice.
      const float scale = std::max({std::fabs(m[0]) + std::fabs(m[1]), std::fabs(m[2]) + std::fabs(m[3]), 1.0f});
      // With scale 2, a part reaching 1000 and offsets 100 and -50, the bound is 4 * 1150 = 4600.
      // Since scale is at least 1, shrinking a part doesn't lower the bound.
      const float placed = scale * scale * (reach_[static_cast<std::size_t>(component)] + std::fabs(dx) + std::fabs(dy));
      if (!(placed <= 32767.0f)) fail(which + " places a part beyond the coordinate range");
      // The largest bound of the parts becomes this glyph's reach, so a composite that uses it in
      // turn builds on it.
      reach_[static_cast<std::size_t>(glyph)] = std::max(reach_[static_cast<std::size_t>(glyph)], placed);
      more = (flags & 0x20) != 0;
    }
  }
  state = Check::fine;
}

std::vector<std::uint8_t> FontTables::outlineFont() const {
  // An empty Unicode map (one segment ending at 0xFFFF, mapping to glyph 0): characters are
  // looked up here, never by the rasteriser.
  std::vector<std::uint8_t> cmap;
  for (const std::uint32_t v : {0u, 1u, 3u, 1u}) put16(cmap, v);
  // The subtable follows the 4-byte header and one 8-byte record. With its 24 bytes the map is 36
  // bytes long.
  put32(cmap, 12);
  for (const std::uint32_t v : {4u, 24u, 0u, 2u, 2u, 0u, 0u, 0xFFFFu, 0u, 0xFFFFu, 1u, 0u}) put16(cmap, v);

  // outlineGlyphs() relies on this list: seven tables, with the 36-byte map directly before glyf,
  // put the glyph table at 12 + 112 + 36 = 160. Adding, removing or reordering tables must change
  // it too.
  const Table kept[] = {{cmap.data(), cmap.size(), "cmap"}, glyf_, head_, hhea_, hmtx_, loca_, maxp_};  // tag order
  constexpr std::size_t count = std::size(kept);
  std::vector<std::uint8_t> out;
  put32(out, 0x00010000u);
  put16(out, count);
  // These follow from the seven tables: 64 is 16 times the largest power of two that fits (4), 2
  // is its logarithm, and the remainder is 48.
  put16(out, 64);  // search fields, unused by readers that scan the directory
  put16(out, 2);
  put16(out, count * 16 - 64);
  std::size_t at = 12 + count * 16;
  for (const Table& t : kept) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t.tag[i]));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(at));
    put32(out, static_cast<std::uint32_t>(t.size));
    // Offsets advance by the size rounded up to a multiple of 4 (54 becomes 56), and must match
    // the padding the copy loop below writes.
    at += (t.size + 3) & ~std::size_t{3};
  }
  for (const Table& t : kept) {
    out.insert(out.end(), t.bytes, t.bytes + t.size);
    out.resize((out.size() + 3) & ~std::size_t{3}, 0);
  }
  return out;
}

}  // namespace engine
