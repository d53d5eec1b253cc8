#pragma once
#include <optional>
#include <string>

namespace app {

// Where the player's record lives between runs: a file on the desktop, the page's local
// storage on the web.
class RecordStore {
 public:
  virtual ~RecordStore() = default;
  // The stored text; nothing when none is stored yet, or (with `error` set) when it cannot be read.
  virtual std::optional<std::string> read(std::string& error) = 0;
  // Replaces the stored text; false, with `error` set, when it could not (the old text is kept).
  virtual bool write(const std::string& text, std::string& error) = 0;
  // How the store is named in messages.
  virtual std::string name() const = 0;
};

}  // namespace app
