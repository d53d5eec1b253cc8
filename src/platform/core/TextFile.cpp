#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::optional<std::string> refuse(std::string* whyNot, std::string reason) {
  if (whyNot) *whyNot = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::string tooLarge(std::size_t maxBytes) { return "larger than the limit of " + describeSize(maxBytes); }

std::string describeSize(std::size_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes);
  int unit = -1;
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, value < 10.0 ? "%.1f %s" : "%.0f %s", value, units[unit]);
  return text;
}

int openRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* whyNot) {
  const auto refused = [whyNot](std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return -1;
  };
  // Not blocking: opening a FIFO without a writer would otherwise wait forever. It changes nothing
  // for a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refused(errno == ENOENT ? "no such file" : std::strerror(errno));
  Descriptor file{fd};
  // Checked on the open file, so it cannot be swapped for another between the check and the read.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refused(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return refused("a directory, not a file");
  if (!S_ISREG(info.st_mode)) return refused("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return refused(tooLarge(maxBytes));
  file.fd = -1;
  return fd;
}

std::optional<std::string> readTextFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* whyNot) {
  Descriptor file{openRegularFile(path, maxBytes, whyNot)};
  if (file.fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return refuse(whyNot, std::strerror(errno));

  // One byte past the limit is room enough to see that a file went over it.
  const std::size_t room = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t size = 0;
  for (;;) {
    // A file that grows while it is read is still held to the limit.
    if (size == text.size()) {
      if (size > maxBytes) return refuse(whyNot, tooLarge(maxBytes));
      text.resize(std::min(room, std::max<std::size_t>(size * 2, 4096)));
    }
    const ssize_t n = ::read(file.fd, text.data() + size, text.size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(whyNot, std::strerror(errno));
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  if (size > maxBytes) return refuse(whyNot, tooLarge(maxBytes));
  text.resize(size);
  return text;
}

}  // namespace engine
