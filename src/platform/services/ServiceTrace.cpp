/*
 * Picks the service calls that belong in the run's trace and writes them as typed JSON events.
 * traceEvent() decides and builds without touching the trace; traceServiceCall() hands its result
 * on.
 */
#include "platform/services/ServiceTrace.h"

#include "platform/core/Trace.h"

namespace engine {

// The call names are spelled here separately from operationName(), so renaming one leaves the
// other alone; statusName() is shared with the log lines. The JSON copies the progression name, so
// an event can outlive the call's views.
std::optional<ServiceTraceEvent> traceEvent(const ServiceCall& call) {
  using nlohmann::json;
  switch (call.op) {
    case ServiceOp::AnalyticsInitialize: return ServiceTraceEvent{"analytics", json{{"call", "initialize"}}};
    case ServiceOp::TrackingRequest: return ServiceTraceEvent{"analytics", json{{"call", "request_tracking"}}};
    case ServiceOp::Progression:
      return ServiceTraceEvent{"analytics",
                               json{{"call", "progression"}, {"status", statusName(call.status)}, {"name", call.name}}};
    case ServiceOp::SocialInitialize: return ServiceTraceEvent{"social", json{{"call", "init"}}};
    case ServiceOp::SocialActivateApp: return ServiceTraceEvent{"social", json{{"call", "activate"}}};
    case ServiceOp::Vibrate: return ServiceTraceEvent{"vibrate", json{{"ms", call.milliseconds}}};
    // Queries, answers and set-up are what the game asks, not what it does.
    case ServiceOp::TrackingAnswer:
    case ServiceOp::SocialIsInitialized:
    case ServiceOp::SocialInitComplete:
    case ServiceOp::VibratorInit:
    case ServiceOp::VibratorHasVibrator: break;
  }
  return std::nullopt;
}

void traceServiceCall(const ServiceCall& call) {
  Trace& trace = Trace::instance();
  // Checked first so that no JSON is built when no trace is active.
  if (!trace.active()) return;
  if (auto event = traceEvent(call)) trace.write(event->type, std::move(event->fields));
}

}  // namespace engine
