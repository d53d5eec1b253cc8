#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. Malformed, overlong or
// truncated sequences and surrogates decode as U+FFFD and consume one byte, so bad text still
// lays out instead of stopping.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace engine
