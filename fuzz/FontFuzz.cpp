// One font file from the fuzzer: it must load or be refused with a FontError that names the file.
// A crash, a hang, a leak or any other exception escaping is a find.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ShippedContent.h"
#include "platform/text/Font.h"

namespace {
constexpr const char* kName = "fuzz.ttf";

// Small atlas pixels keep each run short; the tables read are the same at any size.
engine::FontOptions options() {
  engine::FontOptions o;
  o.atlasPixelsPerEm = 16.0f;
  return o;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const engine::Font font = engine::Font::loadMemory(std::vector<std::uint8_t>(data, data + size), kName, options());
    if (font.glyphs().empty()) fuzz::fail("a font without its missing-glyph box");
    font.pages();  // the glyphs are drawn when the renderer first asks for the atlas
  } catch (const engine::FontError& refused) {
    if (std::string(refused.what()).rfind(std::string(kName) + ": ", 0) != 0)
      fuzz::fail(std::string("a refusal that does not name the file: ") + refused.what());
  }
  return 0;
}
