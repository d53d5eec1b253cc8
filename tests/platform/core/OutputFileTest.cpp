// Outputs on a full disk: every write and the close are checked, and what reached the file is
// whole pieces (lines of a trace, frames of a recording), never half of one. A full disk is the
// full-disk device, or a file size limit set in a child process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/core/OutputFile.h"
#include "platform/core/TextFile.h"
#include "platform/render/PngWriter.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string scratch(const std::string& name) {
  return (fs::temp_directory_path() / ("br-output-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Runs `write` in a child process that may write files of at most `bytes`; true when it
// returned the error of a file that went over (the signal for it ignored, as a full disk).
bool failsPastFileLimit(std::size_t bytes, const std::function<std::string()>& write) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(write() == std::strerror(EFBIG) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string line(int i) { return "piece " + std::to_string(i) + " of a trace, a line long enough to cross the limit\n"; }

TEST(OutputFile, AWriteThatFailsPartWayLeavesWholePieces) {
  const std::string path = scratch("lines.txt");
  EXPECT_TRUE(failsPastFileLimit(100000, [&path] {
    OutputFile file;
    file.open(path);
    for (int i = 0; i < 10000; ++i) file.write(line(i));
    return file.close();
  }));
  const std::string text = readTextFile(path).value_or("");
  ASSERT_GT(text.size(), 50000u);
  EXPECT_LE(text.size(), 100000u);
  std::istringstream lines(text);
  int i = 0;
  for (std::string l; std::getline(lines, l); ++i) EXPECT_EQ(l + "\n", line(i));
  EXPECT_EQ(text.back(), '\n');
  fs::remove(path);
}

// A trace or recording is made like any file the user's tools make: readable, within the umask.
TEST(OutputFile, MakesAFileTheUserCanRead) {
  const std::string path = scratch("mode.txt");
  const mode_t mask = ::umask(022);
  ::umask(mask);
  OutputFile file;
  ASSERT_TRUE(file.open(path));
  EXPECT_EQ(file.close(), "");
  EXPECT_EQ(static_cast<unsigned>(fs::status(path).permissions()), 0666u & ~static_cast<unsigned>(mask));
  fs::remove(path);
}

TEST(OutputFile, AFullDiskIsSaidAtTheClose) {
  OutputFile file;
  ASSERT_TRUE(file.open("/dev/full"));
  file.write("one line\n");
  EXPECT_EQ(file.close(), std::strerror(ENOSPC));
  EXPECT_EQ(writeWholeFile("/nonexistent/dir/x", "x"), std::strerror(ENOENT));
}

std::vector<std::uint8_t> noise(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  std::uint32_t x = 12345;
  for (auto& b : rgba) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return rgba;
}

TEST(PngWriter, WritesAWholeFileOrSaysWhyNot) {
  const std::string path = scratch("shot.png");
  ASSERT_EQ(writePng(path, 64, 64, noise(64, 64)), "");
  const std::string png = readTextFile(path).value_or("");
  ASSERT_GT(png.size(), 20u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << "the file ends with its end chunk";

  EXPECT_EQ(writePng("/dev/full", 64, 64, noise(64, 64)), std::strerror(ENOSPC));
  // On a disk that fills part way no cut picture is left to pass for a whole one.
  EXPECT_TRUE(failsPastFileLimit(4096, [&path] { return writePng(path, 64, 64, noise(64, 64)); }));
  EXPECT_EQ(fs::file_size(path), 0u);
  fs::remove(path);
}

}  // namespace
}  // namespace engine
