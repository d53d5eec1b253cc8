#pragma once
#include <stb_truetype.h>

#include <cstdint>

namespace engine {

// The rasteriser sizes a glyph's bitmap by the box in the glyph's header alone, and an outline
// leaving that box writes outside the bitmap. Widens the box at `header` (the glyph's data in the
// font `info` reads) to hold every point of the outline as the rasteriser reads it.
void fitBoxToOutline(const stbtt_fontinfo& info, int glyph, std::uint8_t* header);

}  // namespace engine
