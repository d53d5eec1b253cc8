#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/Analytics.h"

namespace engine {

// Every operation a service backend can report, answers included.
enum class ServiceOp {
  AnalyticsInitialize,
  TrackingRequest,
  TrackingAnswer,
  Progression,
  SocialIsInitialized,
  SocialInitialize,
  SocialInitComplete,
  SocialActivateApp,
  VibratorInit,
  VibratorHasVibrator,
  Vibrate,
};

// One call to a service with its arguments; fields an operation does not use keep their defaults.
// Views point into the caller's data and live only as long as the call being reported.
struct ServiceCall {
  ServiceOp op = ServiceOp::AnalyticsInitialize;
  ProgressionStatus status = ProgressionStatus::Start;                  // Progression
  std::string_view name{};                                              // Progression
  TrackingAuthorization answer = TrackingAuthorization::NotDetermined;  // TrackingAnswer
  bool result = false;                                                  // SocialIsInitialized, VibratorHasVibrator
  std::int64_t milliseconds = 0;                                        // Vibrate
};

// Told about every call a backend handles, in order; the log and the trace are built on it.
using ServiceObserver = std::function<void(const ServiceCall&)>;

std::string_view serviceName(ServiceOp op);                 // "analytics", "social", "vibrator"
std::string_view operationName(ServiceOp op);               // "initialize", "progression", "vibrate", ...
std::string_view statusName(ProgressionStatus status);      // "start", "complete", "fail"
std::string_view answerName(TrackingAuthorization answer);  // "notDetermined", ... "authorized"

// One line per call: service, operation, then its arguments, e.g. "analytics progression start Level_2".
std::string describe(const ServiceCall& call);

}  // namespace engine
