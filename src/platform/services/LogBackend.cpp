/*
 * Registers the log line ahead of the given observer, so each call is logged at Info before being
 * passed on.
 */
#include "platform/services/LogBackend.h"

#include <utility>

namespace engine {

LogBackend::LogBackend(ServiceLog log, ServiceObserver observer, LocalServiceOptions options) : LocalServices(options) {
  if (log) addObserver([log = std::move(log)](const ServiceCall& call) { log(LogLevel::Info, describe(call)); });
  addObserver(std::move(observer));
}

}  // namespace engine
