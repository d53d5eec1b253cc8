#pragma once
#include "app/result/RecordStore.h"

namespace app {

// The player's record in the page's local storage, under one key. Where the browser keeps no
// storage (a private window may refuse it) reads find nothing and writes fail with the reason.
class PageStorage final : public RecordStore {
 public:
  std::optional<std::string> read(std::string& error) override;
  bool write(const std::string& text, std::string& error) override;
  std::string name() const override { return "the page's local storage"; }
};

}  // namespace app
