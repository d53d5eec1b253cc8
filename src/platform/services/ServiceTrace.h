#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/services/ServiceCall.h"

namespace engine {

// A service call as the run's trace shows it.
struct ServiceTraceEvent {
  std::string_view type;  // "analytics", "social" or "vibrate"
  nlohmann::json fields;
};

// The trace event of a call, or nothing for calls the trace leaves out (queries and answers):
//   analytics {"call": "initialize" | "request_tracking" | "progression", "status", "name"}
//   social    {"call": "init" | "activate"}
//   vibrate   {"ms": N}
std::optional<ServiceTraceEvent> traceEvent(const ServiceCall& call);

// Writes the call's event, if it has one, to the run's trace.
void traceServiceCall(const ServiceCall& call);

}  // namespace engine
