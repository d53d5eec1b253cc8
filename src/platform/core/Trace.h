#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/OutputFile.h"

namespace engine {

// The run's trace: one JSON object per line, each with "frame" (integer), "t" (real seconds
// since start) and "type", plus the event's own fields. Numbers are written the same way on
// every run, so equal runs give equal files. Inactive unless a file or sink is set.
class Trace {
 public:
  static Trace& instance();

  // Writes to a file; false when it cannot be opened.
  bool openFile(const std::string& path);
  // Hands every line to a function instead (tests).
  void setSink(std::function<void(const std::string&)> sink);
  // Ends the trace. Empty when every line reached the file, else what went wrong (a full disk).
  std::string close();
  bool active() const { return file_.isOpen() || static_cast<bool>(sink_); }

  // Writes one event; `fields` must be a JSON object (or null for none).
  void write(std::string_view type, nlohmann::json fields = nullptr);

 private:
  Trace() = default;
  ~Trace();
  OutputFile file_;  // in whole lines
  std::function<void(const std::string&)> sink_;
};

}  // namespace engine
