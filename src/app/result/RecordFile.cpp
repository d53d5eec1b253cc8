#include "app/result/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace {
// Read before anything else can change errno.
std::string failure(const char* verb, const std::string& name) {
  const int code = errno;
  return std::string(verb) + " '" + name + "': " + std::strerror(code);
}

// Flushes a folder, so a rename in it survives a crash.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::string playerRecordPath() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') base = data;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/') base = std::string(home) + "/.local/share";
  else return {};
  return base + "/bumper-rush/record.txt";
}

RecordFile::RecordFile(std::string path, WriteBytes write) : path_(std::move(path)), write_(std::move(write)) {
  if (!write_) write_ = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
}

std::optional<std::string> RecordFile::read(std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return std::nullopt;
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  constexpr std::streamsize kMostBytes = 4096;  // a record is a few lines
  char buffer[kMostBytes + 1];
  in.read(buffer, sizeof buffer);
  if (in.bad() || (!in.eof() && in.fail())) {
    error = "cannot read the file";
    return std::nullopt;
  }
  if (in.gcount() > kMostBytes) {
    error = "too long for a record";
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(in.gcount()));
}

bool RecordFile::write(const std::string& text, std::string& error) {
  const std::filesystem::path target(path_);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string temporary = path_ + ".new" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = failure("cannot write", temporary);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = write_(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      error = failure("cannot write", temporary);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (ok && ::fsync(fd) != 0) {
    error = failure("cannot flush", temporary);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = failure("cannot write", temporary);
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), path_.c_str()) != 0) {
    error = failure("cannot replace", path_);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace app
