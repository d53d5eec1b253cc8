#pragma once
#include <string>
#include <vector>

#include "platform/services/LocalServices.h"

namespace engine {

// A call as the recorder keeps it: like ServiceCall, owning its name.
struct RecordedCall {
  ServiceOp op = ServiceOp::AnalyticsInitialize;
  ProgressionStatus status = ProgressionStatus::Start;
  std::string name{};
  TrackingAuthorization answer = TrackingAuthorization::NotDetermined;
  bool result = false;
  std::int64_t milliseconds = 0;
};

// The test backend: local services that keep every call in order with its arguments. Tests
// choose whether consent and social initialisation answer at once or when the test says so.
class ServiceRecorder : public LocalServices {
 public:
  explicit ServiceRecorder(LocalServiceOptions options = {});

  const std::vector<RecordedCall>& calls() const { return calls_; }
  // The calls as describe() lines, e.g. "vibrator vibrate 150".
  std::vector<std::string> lines() const;
  // Lines of one service only ("analytics", "social" or "vibrator").
  std::vector<std::string> lines(std::string_view service) const;
  // Durations of every vibrate call, in order.
  std::vector<std::int64_t> vibrations() const;
  void clear() { calls_.clear(); }

 private:
  std::vector<RecordedCall> calls_;
};

}  // namespace engine
