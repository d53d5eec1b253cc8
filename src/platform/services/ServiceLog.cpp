#include "platform/services/ServiceLog.h"

#include <cstdio>

namespace engine {

ServiceLog engineServiceLog() {
  return [](ServiceLogLevel level, std::string_view line) {
    std::fprintf(stderr, "%s%.*s\n", level == ServiceLogLevel::Warning ? "warning: " : "",
                 static_cast<int>(line.size()), line.data());
  };
}

}  // namespace engine
