#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads text line by line through one small buffer, so a file of any length takes the same
// memory. A file is opened as readTextFile opens it (a regular file within the size limit), and
// a file that grows past the limit while it is read is refused, never cut. Text held in memory
// reads the same way.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;

  // Nothing, and `whyNot`, when the file is not one readTextFile would read.
  static std::optional<LineReader> open(const std::filesystem::path& path, std::size_t maxBytes, std::string* whyNot,
                                        std::size_t maxLineBytes = kMaxLineBytes);
  static LineReader ofText(std::string_view text, std::size_t maxLineBytes = kMaxLineBytes);

  LineReader(LineReader&& other) noexcept;
  LineReader& operator=(LineReader&& other) noexcept;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  enum class Result {
    Line,         // `line` holds the next line, without its '\n'
    End,          // no more lines
    LineTooLong,  // line lineNumber() is longer than the line limit
    Failed,       // the read failed or went over the size limit: error() says why
  };
  Result next(std::string_view& line);
  // The line last returned (from 1); after LineTooLong the line at fault.
  int lineNumber() const { return line_; }
  // The line last returned ended the text without a '\n'.
  bool lineCut() const { return cut_; }
  const std::string& error() const { return error_; }
  std::size_t maxLineBytes() const { return maxLine_; }
  // Back to the first line; false (and error()) when the file cannot be read again.
  bool rewind();

 private:
  LineReader(int fd, std::size_t maxBytes, std::size_t maxLineBytes);
  Result fail(std::string why);

  int fd_ = -1;  // -1: the text is all in the buffer
  std::size_t maxBytes_ = 0;
  std::size_t maxLine_ = kMaxLineBytes;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // unread bytes of the buffer
  std::size_t bytesRead_ = 0;
  bool atEnd_ = false;
  bool cut_ = false;
  int line_ = 0;
  std::string error_;
};

}  // namespace engine
