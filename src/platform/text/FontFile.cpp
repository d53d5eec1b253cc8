/*
 * Reads a font file whole into memory, and separately checks that the header, directory and table
 * ranges of such data lie inside it. Both report problems by throwing FontError with the given
 * path or name in front. The check covers where tables lie, not what they contain.
 */
#include "platform/text/FontFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/text/Font.h"

namespace engine {

namespace {
// Far above any real font; guards against a setting that names some huge file.
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;

// Big-endian, as font files store numbers. There is no bounds check, so callers must know that
// four bytes exist at this offset.
std::uint32_t readU32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) |
         std::uint32_t{d[at + 3]};
}
std::uint16_t readU16(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
}  // namespace

std::vector<std::uint8_t> readFontFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before ec because a missing file may set ec as well, and would then get the general
  // message.
  if (status.type() == fs::file_type::not_found) throw FontError(path + ": cannot open font file: no such file");
  if (ec) throw FontError(path + ": cannot open font file: " + ec.message());
  if (!fs::is_regular_file(status)) throw FontError(path + ": cannot open font file: not a regular file");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) throw FontError(path + ": cannot read font file: " + ec.message());
  if (size > kMaxFontFileBytes) throw FontError(path + ": not a usable font: larger than 64 MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError(path + ": cannot open font file: " + std::strerror(errno));
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A file that shrank after its size was taken gives fewer bytes and is refused rather than
  // padded with zeros.
  if (in.gcount() != static_cast<std::streamsize>(data.size())) throw FontError(path + ": cannot read font file");
  return data;
}

int checkFontTables(const std::vector<std::uint8_t>& data, const std::string& name) {
  const auto fail = [&](const std::string& what) { return FontError(name + ": not a usable font: " + what); };
  if (data.size() < 12) throw fail("file is too short");
  std::size_t offset = 0;
  const std::uint32_t tag = readU32(data, 0);
  if (tag == 0x74746366u) {  // 'ttcf': a collection, use its first font
    // The first font's offset sits in bytes 12 to 15, hence the minimum of 16 bytes.
    if (data.size() < 16 || readU32(data, 8) == 0) throw fail("empty font collection");
    offset = readU32(data, 12);
    if (offset + 12 > data.size()) throw fail("font collection entry lies outside the file");
  }
  const std::uint32_t version = readU32(data, offset);
  const bool known = version == 0x00010000u || version == 0x74727565u /* 'true' */ || version == 0x4F54544Fu /* 'OTTO' */ ||
                     version == 0x00000100u;
  if (!known) throw fail("unknown font format");
  const std::size_t tableCount = readU16(data, offset + 4);
  if (tableCount == 0) throw fail("no tables");
  // Twelve header bytes, then 16 per table: 10 tables from offset 0 end at byte 172.
  const std::size_t directoryEnd = offset + 12 + tableCount * 16;
  if (directoryEnd > data.size()) throw fail("table directory is truncated");
  for (std::size_t i = 0; i < tableCount; ++i) {
    const std::size_t record = offset + 12 + i * 16;
    // Table starts count from the beginning of the data, even in a collection. The 64-bit sum
    // cannot wrap: a start of 0xFFFFFFF0 with length 0x20 would come to 0x10 in 32 bits and pass
    // the test.
    const std::uint64_t start = readU32(data, record + 8);
    const std::uint64_t length = readU32(data, record + 12);
    if (start + length > data.size()) {
      const char tagText[5] = {static_cast<char>(data[record]), static_cast<char>(data[record + 1]),
                               static_cast<char>(data[record + 2]), static_cast<char>(data[record + 3]), 0};
      throw fail(std::string("table '") + tagText + "' lies outside the file (truncated?)");
    }
  }
  return static_cast<int>(offset);
}

}  // namespace engine
