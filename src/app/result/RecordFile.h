#pragma once
#include <sys/types.h>
#include <functional>
#include <optional>
#include <string>

#include "app/result/RecordStore.h"

namespace app {

// The player's file on the desktop: $XDG_DATA_HOME/bumper-rush/record.txt, else
// ~/.local/share/bumper-rush/record.txt; empty when neither is known.
std::string playerRecordPath();

// A record kept in a file. Saving writes a temporary file beside it, flushes it to the disk and
// renames it over the old one: a crash or a full disk at any moment leaves the old record whole.
class RecordFile final : public RecordStore {
 public:
  // How bytes reach the file (::write); tests put a full disk in its place.
  using WriteBytes = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

  explicit RecordFile(std::string path, WriteBytes write = {});
  std::optional<std::string> read(std::string& error) override;
  bool write(const std::string& text, std::string& error) override;
  std::string name() const override { return path_; }

 private:
  std::string path_;
  WriteBytes write_;
};

}  // namespace app
