// Files are read whole only when they are regular files within the size limit: anything else is
// refused with the reason, before a read that could block or exhaust memory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/TextFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("br-textfile-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

TEST(TextFile, ReadsARegularFileByteForByte) {
  const fs::path path = scratch("bytes.txt");
  const std::string bytes("one\ntwo\r\n\0three", 15);
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(readTextFile(path), bytes);
  EXPECT_EQ(readTextFile(path, bytes.size()), bytes) << "a file exactly at the limit is read";
  fs::remove(path);
}

struct Refusal {
  const char* name;
  std::function<fs::path()> make;  // the path to read
  std::size_t limit;
  std::string reason;
};

class TextFileRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(TextFileRefusal, SaysWhyAndReadsNothing) {
  const fs::path path = GetParam().make();
  std::string why;
  EXPECT_EQ(readTextFile(path, GetParam().limit, &why), std::nullopt);
  EXPECT_EQ(why, GetParam().reason);
  if (path.string().rfind(fs::temp_directory_path().string(), 0) == 0) fs::remove_all(path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileRefusal,
    testing::Values(Refusal{"Missing", [] { return scratch("missing.txt"); }, kTextFileLimit, "no such file"},
                    Refusal{"Directory",
                            [] {
                              const fs::path dir = scratch("folder.json");
                              fs::create_directories(dir);
                              return dir;
                            },
                            kTextFileLimit, "a directory, not a file"},
                    // Without a writer a FIFO would block the open and every read for ever.
                    Refusal{"Fifo",
                            [] {
                              const fs::path fifo = scratch("pipe.json");
                              fs::remove(fifo);
                              ::mkfifo(fifo.c_str(), 0600);
                              return fifo;
                            },
                            kTextFileLimit, "not a regular file"},
                    // Endless: read as text it would fill memory.
                    Refusal{"DevZero", [] { return fs::path("/dev/zero"); }, kTextFileLimit, "not a regular file"},
                    Refusal{"TooLarge",
                            [] {
                              const fs::path path = scratch("large.txt");
                              std::ofstream(path) << std::string(1025, 'x');
                              return path;
                            },
                            1024, "larger than the limit of 1.0 KiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, SizesAreNamedInUnitsPeopleRead) {
  EXPECT_EQ(describeSize(300), "300 bytes");
  EXPECT_EQ(describeSize(16u << 20), "16 MiB");
  EXPECT_EQ(describeSize(1536), "1.5 KiB");
}

}  // namespace
}  // namespace engine
