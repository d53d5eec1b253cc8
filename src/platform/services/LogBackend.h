#pragma once
#include "platform/services/LocalServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceTrace.h"

namespace engine {

// The desktop and headless backend: local services whose every call becomes a log line and then
// goes to the observer, by default the run's trace.
class LogBackend : public LocalServices {
 public:
  explicit LogBackend(ServiceLog log = engineServiceLog(), ServiceObserver observer = traceServiceCall,
                      LocalServiceOptions options = {});
};

}  // namespace engine
