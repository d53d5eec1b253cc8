/*
 * Stores a content hash as a line of text and reads it back. The output is opened only after
 * loading, validating and hashing have succeeded, so refused content leaves an earlier file
 * untouched. Writer and reader share one strict format, so a change to its width, letter case or
 * line end must be made in both.
 */
#include "app/CheckedContent.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/ContentLibrary.h"

namespace app {

namespace {
// 16 lower-case hex digits and a line end, nothing else.
constexpr std::size_t kDigits = 16;
}  // namespace

int checkContent(const std::filesystem::path& directory, const std::filesystem::path& out, std::ostream& errors) {
  std::uint64_t hash = 0;
  try {
    const auto content = engine::ContentLibrary::load(directory);
    const auto found = content->validate();
    // Thrown so that validation errors are listed by the same handler as loading errors.
    if (!found.empty()) throw engine::ContentErrors(found);
    hash = content->contentHash();
  } catch (const engine::ContentErrors& e) {
    for (const auto& err : e.errors()) errors << err.format() << "\n";
    return 1;
  } catch (const std::exception& e) {
    errors << e.what() << "\n";
    return 1;
  }
  // Room for the digits, the line end and the terminating null.
  char text[kDigits + 2];
  std::snprintf(text, sizeof text, "%016" PRIx64 "\n", hash);
  // Binary mode keeps the line end one byte on Windows too, as the reader's length check requires.
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so a failed write shows in the test below.
  file.close();
  if (!file) {
    errors << "cannot write " << out.string() << "\n";
    return 1;
  }
  return 0;
}

std::optional<std::uint64_t> readCheckedContent(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  // A missing file gives an empty string, refused by the length before back() is reached.
  if (s.size() != kDigits + 1 || s.back() != '\n') return std::nullopt;
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < kDigits; ++i) {
    const char c = s[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    // Each digit shifts in four bits: "1f" gives 1, then 16 + 15 = 31.
    hash = hash << 4 | static_cast<std::uint64_t>(digit);
  }
  return hash;
}

}  // namespace app
