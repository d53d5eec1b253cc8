/*
 * Walks the text one decoded character at a time and escapes what a terminal could act on.
 */
#include "app/TerminalText.h"

#include <cstdio>

#include "platform/text/Utf8.h"

namespace app {

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = engine::decodeUtf8(text, at);
    // A genuine replacement character takes three bytes in UTF-8, so one that used a single byte
    // marks a byte that did not decode.
    const bool undecoded = c == engine::kReplacementCharacter && at - start == 1;
    if (undecoded || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      // Escapes byte by byte: U+0085 comes out as \xC2\x85.
      for (std::size_t i = start; i < at; ++i) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(text[i]));
        out += code;
      }
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(start, at - start));
    }
  }
  return out;
}

}  // namespace app
