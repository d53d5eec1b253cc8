#pragma once

namespace engine {

// RGBA, each channel 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

// The named colours content and code refer to.
inline constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};  // 8-bit 255, 235, 4

}  // namespace engine
