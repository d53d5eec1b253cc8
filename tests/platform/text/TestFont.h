/*
 * Shares the default font among the text tests, parsed or as raw bytes; each form is read from
 * disk once per test program.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Font.h"

namespace engine::test {

// The default font, loaded once for all text tests.
inline const Font& defaultFont() {
  static const Font font = Font::loadFile(kDefaultFontPath);
  return font;
}

// Returns a copy, so a test may cut or alter its bytes.
inline std::vector<std::uint8_t> defaultFontBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> data;
    if (std::FILE* f = std::fopen(kDefaultFontPath, "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<std::uint8_t>(c));
      std::fclose(f);
    }
    return data;
  }();
  return bytes;
}

}  // namespace engine::test
