#pragma once
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/CharConv.h"

// Small helpers shared by the line-based input files (scripts and recordings).
namespace engine::words {

// The words of a line separated by spaces or tabs (a trailing '\r' is ignored).
inline void split(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
}

inline std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> out;
  split(line, out);
  return out;
}

// The whole word must be the number.
template <typename T>
bool parse(std::string_view word, T& out) {
  const auto [end, ec] = fromChars(word.data(), word.data() + word.size(), out);
  return ec == std::errc{} && end == word.data() + word.size();
}

// A finite number (an optional leading '+' allowed): "nan", "inf" and overflows are refused.
template <typename T>
bool parseFinite(std::string_view word, T& out) {
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  return parse(word, out) && std::isfinite(out);
}

}  // namespace engine::words
