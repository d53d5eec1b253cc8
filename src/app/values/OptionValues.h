#pragma once
#include <cstdint>
#include <string>

namespace app {

// Readers of command-line values. Each takes the text as typed and returns an empty string when
// it stores a value, else what is wrong with the text, in words for the user:
// "expected a whole number above 0, got 'abc'". Nothing is read loosely: "10.5" is not a whole
// number, "1e3" is not a pixel count, and NaN or infinity is no length of time.

// A decimal whole number from `least` to `most`, digits only (no sign, no exponent).
std::string readWholeNumber(const std::string& text, std::uint64_t least, std::uint64_t most, std::uint64_t& value);

// A finite decimal number from `least` (or, with `aboveLeast`, above it) to `most`.
std::string readNumber(const std::string& text, double least, double most, double& value, bool aboveLeast = false);

// A size "WxH" in whole pixels, each from 1 to `most`.
std::string readSize(const std::string& text, int most, int& width, int& height);

// The largest width or height of --screen and --window.
inline constexpr int kMaxScreenSide = 16384;

}  // namespace app
