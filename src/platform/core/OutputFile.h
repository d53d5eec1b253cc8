#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A file written in pieces that each reach it whole: a piece waits in a buffer until the next
// one does not fit, and only whole pieces are handed to the system. Whatever stops the program
// (a signal, a closed pipe, a full disk), the file holds whole pieces: lines of a trace, frames of
// a recording. A write that fails part way is cut back to the last piece it wrote whole. Every write and
// the close are checked.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or empties the file; false when it cannot (error() says why).
  bool open(const std::string& path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends one piece. After a failure nothing more is written.
  void write(std::string_view piece);
  // Writes what waits, closes, and says what went wrong since open: empty when everything
  // reached the file, else the system's words for the first failure ("No space left on device").
  std::string close();
  const std::string& path() const { return path_; }

 private:
  void flush();

  int fd_ = -1;
  std::string path_;
  std::vector<char> buffer_;
  std::vector<std::size_t> ends_;  // where each piece in the buffer ends
  std::size_t whole_ = 0;          // bytes of whole pieces in the file
  int error_ = 0;                  // errno of the first failure
};

// Writes `bytes` as the whole file at `path`: empty, or why not (as OutputFile::close).
std::string writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace engine
