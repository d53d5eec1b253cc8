/*
 * Decodes a PNG into 8-bit RGBA and measures its colours: load fills the pixels, at turns one of
 * them into floats from 0 to 1, and differingShare compares two images pixel by pixel through at
 * and colorDistance.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace apptest {

Image Image::load(const std::string& path) {
  Image image;
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return {};
  image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  stbi_image_free(data);
  return image;
}

engine::Color Image::at(int x, int y) const {
  // Rows are stored from the top while y counts from the bottom: at height 960, y 0 reads row 959.
  // The caller keeps x and y in range.
  const std::size_t i =
      (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

double differingShare(const Image& a, const Image& b, float threshold) {
  // Images of unequal size, or empty ones, count as wholly different, which also keeps the
  // division below from a zero area.
  if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) differing += colorDistance(a.at(x, y), b.at(x, y)) > threshold ? 1 : 0;
  return static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
}

float colorDistance(const engine::Color& a, const engine::Color& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

}  // namespace apptest
