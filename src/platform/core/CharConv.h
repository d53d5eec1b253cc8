#pragma once
// std::to_chars / std::from_chars for every number type, also where the standard library has only
// the integer forms (the libc++ of emscripten 3.1.6). The stand-ins write the shortest text that
// reads back as the same value, as the standard ones do, so a trace number has the same value on
// every build.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

#if !defined(__cpp_lib_to_chars)
namespace detail {
// Straight from decimal to the type: through double first would round twice.
template <typename T>
T readNumber(const char* text, char** end) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, end);
  else if constexpr (std::is_same_v<T, double>) return std::strtod(text, end);
  else return std::strtold(text, end);
}
}  // namespace detail
#endif

template <typename T>
std::to_chars_result toChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    // The closest text of p digits reads back as the value for the least p that can.
    char text[40];
    int length = 0;
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
      length = std::snprintf(text, sizeof text, "%.*Lg", digits, static_cast<long double>(value));
      if (detail::readNumber<T>(text, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, std::errc{}};
  } else
#endif
    return std::to_chars(first, last, value);
}

template <typename T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    // strtod also takes leading blanks, a plus sign and hexadecimal; from_chars takes none.
    const bool plain = first != last && (*first == '-' || *first == '.' || (*first >= '0' && *first <= '9') || *first == 'i' ||
                                         *first == 'n' || *first == 'I' || *first == 'N');
    const std::string text(first, last);
    const bool hex = text.find_first_of("xX") != std::string::npos;
    if (!plain || hex) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const T parsed = detail::readNumber<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
  } else
#endif
    return std::from_chars(first, last, value);
}

}  // namespace engine
