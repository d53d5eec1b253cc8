#pragma once
#include "platform/services/LocalServices.h"
#include "platform/services/ServiceLog.h"

namespace engine {

// The desktop and headless backend: local services whose every call becomes a log line, then goes
// to an optional observer (the trace writer turns it into a trace event).
class LogBackend : public LocalServices {
 public:
  explicit LogBackend(ServiceLog log = engineServiceLog(), ServiceObserver observer = {},
                      LocalServiceOptions options = {});
};

}  // namespace engine
