#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/Glyph.h"

namespace engine {

// A font file that cannot be read or is not a usable TrueType font.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontOptions {
  float atlasPixelsPerEm = 64.0f;  // rasterisation size; layout scales from it
  int padding = 2;                 // empty pixels around each glyph cell, keeps filtering clean
  int pageSize = 1024;             // maximum width and height of one atlas page
  // Beyond printable ASCII, the characters the game shows (UTF-8).
  std::string extraCharacters = "\u2605\u00D7\u00B0\u2026";
};

// A TrueType font rasterised once into a glyph atlas for a fixed character set, with its metrics
// and kerning. Everything but the atlas's pixels is computed at load; lookups never touch the
// font file again.
class Font {
 public:
  // Throws FontError naming the file and the problem.
  static Font loadFile(const std::string& path, const FontOptions& options = {});
  static Font loadMemory(const std::vector<std::uint8_t>& data, const std::string& name, const FontOptions& options = {});

  const std::string& name() const { return name_; }
  const FontMetrics& metrics() const { return metrics_; }
  float atlasPixelsPerEm() const { return pixelsPerEm_; }

  // The glyph of a character in the atlas, or nullptr when the set does not hold it.
  const Glyph* find(char32_t codepoint) const;
  // Characters outside the atlas are drawn with the font's missing-glyph box.
  const Glyph& glyphOrFallback(char32_t codepoint) const;
  const Glyph& fallback() const { return glyphs_[fallbackIndex_]; }
  const std::vector<Glyph>& glyphs() const { return glyphs_; }

  // Extra pen movement between two characters, in em units (usually negative or zero).
  float kerning(char32_t left, char32_t right) const;
  std::size_t kerningPairCount() const { return kerning_.size(); }

  // The atlas pages. Their glyphs are drawn on the first call (the renderer's), so a run that
  // never draws text never rasterises them; glyph places and sizes are known from the load.
  const std::vector<AtlasPage>& pages() const;
  std::size_t pageCount() const;

 private:
  Font() = default;
  friend class FontBuilder;

  std::string name_;
  FontMetrics metrics_;
  float pixelsPerEm_ = 0.0f;
  std::vector<Glyph> glyphs_;
  int fallbackIndex_ = 0;
  std::int16_t asciiIndex_[128] = {};                     // index into glyphs_, -1 when absent
  std::vector<std::pair<char32_t, int>> otherIndex_;      // sorted by code point
  std::vector<std::pair<std::uint64_t, float>> kerning_;  // sorted by (left << 32 | right)
  struct Atlas;
  std::shared_ptr<Atlas> atlas_;  // shared by copies: drawn once for all of them
};

}  // namespace engine
