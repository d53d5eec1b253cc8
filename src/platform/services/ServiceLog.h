#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class ServiceLogLevel { Info, Warning };

// Where backends write their log lines.
using ServiceLog = std::function<void(ServiceLogLevel, std::string_view)>;

// The engine's log.
ServiceLog engineServiceLog();

}  // namespace engine
