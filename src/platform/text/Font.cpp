/*
 * Looks up glyphs and kerning in tables filled at load. ASCII goes through a direct index, other
 * characters and kerning pairs through a binary search, and a miss gives nullptr, the fallback
 * glyph or zero.
 */
#include "platform/text/Font.h"

#include <algorithm>

namespace engine {

const Glyph* Font::find(char32_t codepoint) const {
  if (codepoint < 128) {
    const int index = asciiIndex_[codepoint];
    return index >= 0 ? &glyphs_[index] : nullptr;
  }
  const auto it = std::lower_bound(otherIndex_.begin(), otherIndex_.end(), codepoint,
                                   [](const std::pair<char32_t, int>& e, char32_t cp) { return e.first < cp; });
  return it != otherIndex_.end() && it->first == codepoint ? &glyphs_[it->second] : nullptr;
}

const Glyph& Font::glyphOrFallback(char32_t codepoint) const {
  const Glyph* glyph = find(codepoint);
  return glyph ? *glyph : fallback();
}

float Font::kerning(char32_t left, char32_t right) const {
  // The left character fills the high 32 bits, so 'A' then 'V' gives 0x4100000056, and 'V' then
  // 'A' is a different key.
  const std::uint64_t key = (std::uint64_t{left} << 32) | right;
  const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), key,
                                   [](const std::pair<std::uint64_t, float>& e, std::uint64_t k) { return e.first < k; });
  return it != kerning_.end() && it->first == key ? it->second : 0.0f;
}

}  // namespace engine
