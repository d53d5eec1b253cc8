#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads a whole font file; throws FontError when it is missing or unreadable.
std::vector<std::uint8_t> readFontFile(const std::string& path);

// Checks that the data is a TrueType/OpenType font whose table directory lies inside the data,
// so a truncated or foreign file is refused before the rasteriser reads past its end.
// Returns the offset of the first font; throws FontError otherwise.
int checkFontTables(const std::vector<std::uint8_t>& data, const std::string& name);

}  // namespace engine
