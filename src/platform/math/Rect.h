#pragma once

namespace engine {

// Axis-aligned rectangle: (x, y) is the minimum corner, y up.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
