/*
 * Turns option text into range-checked numbers, or into a message saying what was expected and
 * what came instead. Each reader parses into a local and assigns the caller's variable only after
 * the last check, so a failed read leaves it as it was. `readSize` splits its text and hands both
 * halves to `readWholeNumber`, dropping that reader's message for its own.
 */
#include "app/values/OptionValues.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/CharConv.h"

namespace app {

namespace {

std::string got(const std::string& text) { return ", got '" + text + "'"; }

std::string shortNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string readWholeNumber(const std::string& text, std::uint64_t least, std::uint64_t most, std::uint64_t& value) {
  // The zero case also keeps `least - 1` from wrapping round; a `least` of 1 reads "above 0".
  const std::string range =
      least == 0 ? "a whole number from 0 to " + std::to_string(most) : "a whole number above " + std::to_string(least - 1);
  if (!allDigits(text)) return "expected " + range + got(text);
  std::uint64_t v = 0;
  const auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), v);
  // Too many digits for 64 bits counts as too large, not as malformed: both "101" and a 30-digit
  // number against a `most` of 100 get "expected at most 100".
  if (error == std::errc::result_out_of_range || v > most) return "expected at most " + std::to_string(most) + got(text);
  if (error != std::errc() || end != text.data() + text.size() || v < least) return "expected " + range + got(text);
  value = v;
  return {};
}

std::string readNumber(const std::string& text, double least, double most, double& value, bool aboveLeast) {
  const std::string range = aboveLeast ? "a number above " + shortNumber(least) + " and at most " + shortNumber(most)
                                       : "a number from " + shortNumber(least) + " to " + shortNumber(most);
  double v = 0.0;
  // from_chars reads "nan" and "inf" too; the range check below turns them away.
  const auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), v);
  if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
    return "expected " + range + got(text);
  // Written as a negated "in range" because NaN compares false with both bounds.
  if (error == std::errc::result_out_of_range || !std::isfinite(v) || !((aboveLeast ? v > least : v >= least) && v <= most))
    return "expected " + range + got(text);
  value = v;
  return {};
}

std::string readSize(const std::string& text, int most, int& width, int& height) {
  std::string expected = "expected WxH in whole pixels from 1 to " + std::to_string(most) + ", like 1080x1920" + got(text);
  const auto x = text.find('x');
  if (x == std::string::npos) return expected;
  std::uint64_t w = 0, h = 0;
  // The split is at the first 'x', so "10x20x30" leaves "20x30" as the height, which the digit
  // check rejects.
  if (!readWholeNumber(text.substr(0, x), 1, static_cast<std::uint64_t>(most), w).empty() ||
      !readWholeNumber(text.substr(x + 1), 1, static_cast<std::uint64_t>(most), h).empty())
    return expected;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

}  // namespace app
