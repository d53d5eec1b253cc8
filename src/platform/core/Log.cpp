/*
 * Prints lines at or above a threshold to stderr, then hands each line to the observer if one is
 * set.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel threshold = LogLevel::Info;
LogObserver& observer() {
  // Built on first use, so logging during static initialisation finds it ready.
  static LogObserver o;
  return o;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void log(LogLevel level, std::string_view text) {
  if (level >= threshold) {
    // string_view need not be zero-terminated, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (observer()) observer()(level, text);
}

void setLogThreshold(LogLevel level) { threshold = level; }
void setLogObserver(LogObserver o) { observer() = std::move(o); }

}  // namespace engine
