#include "platform/render/PngWriter.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/core/OutputFile.h"

#if __has_include(<stb/stb_image_write.h>)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#else
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#endif

namespace engine {

std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return "no picture to write";
  // Encoded in memory and written through a checked file: the library's own file writing does
  // not see failed writes.
  int size = 0;
  const std::unique_ptr<unsigned char, void (*)(void*)> png(
      stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size), std::free);
  if (!png) return "cannot encode the picture";
  return writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(png.get()), static_cast<std::size_t>(size)));
}

}  // namespace engine
