/*
 * Adapts the engine's log() to the ServiceLog signature, with level and text unchanged.
 */
#include "platform/services/ServiceLog.h"

namespace engine {

ServiceLog engineServiceLog() {
  return [](LogLevel level, std::string_view line) { log(level, line); };
}

}  // namespace engine
