#include "platform/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// As large as the C library's own file buffer: a reader following the file (a test, `tail -f`)
// sees lines as soon as it did when the trace went through stdio.
constexpr std::size_t kBufferBytes = 4096;
}  // namespace

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string& path) {
  close();
  path_ = path;
  error_ = 0;
  whole_ = 0;
  buffer_.clear();
  buffer_.reserve(kBufferBytes);
  ends_.clear();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

void OutputFile::write(std::string_view piece) {
  if (fd_ < 0 || error_ != 0) return;
  if (buffer_.size() + piece.size() > kBufferBytes) flush();
  buffer_.insert(buffer_.end(), piece.begin(), piece.end());
  ends_.push_back(buffer_.size());
  if (buffer_.size() >= kBufferBytes) flush();
}

void OutputFile::flush() {
  std::size_t done = 0;
  while (done < buffer_.size() && error_ == 0) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else if (n < 0 && errno == EINTR) continue;
    else error_ = n < 0 ? errno : EIO;
  }
  if (error_ == 0) {
    whole_ += buffer_.size();
  } else if (done > 0) {
    // Only whole pieces stay; a pipe or a device cannot be cut back, and needs not be.
    std::size_t kept = 0;
    for (const std::size_t end : ends_)
      if (end <= done) kept = end;
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) (void)::ftruncate(fd_, static_cast<off_t>(whole_ + kept));
  }
  buffer_.clear();
  ends_.clear();
}

std::string OutputFile::close() {
  if (fd_ < 0) return error_ != 0 ? std::strerror(error_) : std::string();
  if (error_ == 0) flush();
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  return error_ != 0 ? std::strerror(error_) : std::string();
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file;
  file.open(path);
  file.write(bytes);
  return file.close();
}

}  // namespace engine
