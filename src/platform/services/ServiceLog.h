#pragma once
#include <functional>
#include <string_view>

#include "platform/core/Log.h"

namespace engine {

// Where backends write their log lines; tests pass their own to read them.
using ServiceLog = std::function<void(LogLevel, std::string_view)>;

// The engine's log.
ServiceLog engineServiceLog();

}  // namespace engine
