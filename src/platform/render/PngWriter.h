#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels (top row first) as a PNG file. Empty when the whole file was written, else
// why not (the system's words for a failed write or close, a full disk among them).
std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
