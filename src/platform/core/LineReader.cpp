/*
 * Hands out the lines of a file or of a text as views into one buffer. next looks for a newline in
 * the unread bytes between begin_ and end_; when there is none, it moves the unfinished line to
 * the front and reads more behind it. Text in memory starts with atEnd_ set, so that refill never
 * happens. An object that holds a descriptor closes it on destruction, and a move hands it on.
 */
#include "platform/core/LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/TextFile.h"

namespace engine {

namespace {
constexpr std::size_t kReadBytes = 16384;
}

// next refills with at most maxLine_ bytes kept, so at least kReadBytes + 1 stay free; a read of
// zero bytes would return 0 and pass for the end of the file.
LineReader::LineReader(int fd, std::size_t maxBytes, std::size_t maxLineBytes)
    : fd_(fd), maxBytes_(maxBytes), maxLine_(maxLineBytes), buffer_(kReadBytes + maxLineBytes + 1) {}

std::optional<LineReader> LineReader::open(const std::filesystem::path& path, std::size_t maxBytes, std::string* whyNot,
                                           std::size_t maxLineBytes) {
  const int fd = openRegularFile(path, maxBytes, whyNot);
  if (fd < 0) return std::nullopt;
  return LineReader(fd, maxBytes, maxLineBytes);
}

LineReader LineReader::ofText(std::string_view text, std::size_t maxLineBytes) {
  LineReader reader(-1, text.size(), maxLineBytes);
  reader.buffer_.assign(text.begin(), text.end());
  reader.end_ = text.size();
  reader.atEnd_ = true;
  return reader;
}

LineReader::LineReader(LineReader&& other) noexcept { *this = std::move(other); }

LineReader& LineReader::operator=(LineReader&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    maxBytes_ = other.maxBytes_;
    maxLine_ = other.maxLine_;
    buffer_ = std::move(other.buffer_);
    begin_ = other.begin_;
    end_ = other.end_;
    bytesRead_ = other.bytesRead_;
    atEnd_ = other.atEnd_;
    cut_ = other.cut_;
    line_ = other.line_;
    error_ = std::move(other.error_);
  }
  return *this;
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

LineReader::Result LineReader::fail(std::string why) {
  error_ = std::move(why);
  return Result::Failed;
}

LineReader::Result LineReader::next(std::string_view& line) {
  for (;;) {
    const char* from = buffer_.data() + begin_;
    const char* newline = end_ > begin_ ? static_cast<const char*>(std::memchr(from, '\n', end_ - begin_)) : nullptr;
    const std::size_t length = newline ? static_cast<std::size_t>(newline - from) : end_ - begin_;
    // Tested whether or not a newline was found, so an unfinished line over the limit stops here
    // too and cannot fill the buffer.
    if (length > maxLine_) {
      line_ += 1;
      return Result::LineTooLong;
    }
    if (newline || (atEnd_ && length > 0)) {
      // The view points into buffer_ and holds only until a later call, which may move or
      // overwrite these bytes.
      line = {from, length};
      begin_ += length + (newline ? 1 : 0);
      cut_ = !newline;
      line_ += 1;
      return Result::Line;
    }
    if (atEnd_) return Result::End;
    // Keep the start of the line and read on behind it.
    if (length > 0) std::memmove(buffer_.data(), from, length);
    begin_ = 0;
    end_ = length;
    ssize_t n = 0;
    do n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    while (n < 0 && errno == EINTR);
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(n);
    bytesRead_ += static_cast<std::size_t>(n);
    if (bytesRead_ > maxBytes_) return fail(tooLarge(maxBytes_));
  }
}

bool LineReader::rewind() {
  line_ = 0;
  cut_ = false;
  begin_ = 0;
  // Text in memory keeps end_ and atEnd_, since its bytes never left the buffer.
  if (fd_ < 0) return true;
  end_ = 0;
  bytesRead_ = 0;
  atEnd_ = false;
  if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
  error_ = std::strerror(errno);
  return false;
}

}  // namespace engine
