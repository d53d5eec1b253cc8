#pragma once
#include <nlohmann/json.hpp>

#include "platform/services/ServiceCall.h"

namespace engine {

// The call's trace fields: "op" and its arguments, e.g. {"op": "vibrate", "ms": 150}.
nlohmann::json traceFields(const ServiceCall& call);

// Writes the call to the run's trace as an event of type "analytics", "social" or "vibrator".
void traceServiceCall(const ServiceCall& call);

}  // namespace engine
