/*
 * Decodes whole strings with repeated decodeUtf8 calls and compares them with the expected code
 * points, where each byte of a malformed sequence becomes its own replacement character.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::u32string decodeAll(std::string_view text) {
  std::u32string out;
  // The loop has no step of its own: decodeUtf8 must move pos forward even on a bad byte, or this
  // would never end.
  for (std::size_t pos = 0; pos < text.size();) out.push_back(decodeUtf8(text, pos));
  return out;
}

struct Utf8Case {
  std::string text;
  std::u32string expected;
};

TEST(Utf8, DecodesWellFormedAndReplacesMalformedSequences) {
  const std::vector<Utf8Case> cases = {
      {"+1sec", U"+1sec"},
      {"\xE2\x98\x85\xE2\x98\x85 Go", U"\u2605\u2605 Go"},
      {"\xC3\x97", U"\u00D7"},
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"a\x80z", U"a\uFFFDz"},                  // stray continuation byte
      {"\xE2\x98", U"\uFFFD\uFFFD"},            // truncated at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xFF!", U"\uFFFD!"},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(decodeAll(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace engine
