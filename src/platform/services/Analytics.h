#pragma once
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// The four answers of the iPhone tracking-consent prompt.
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

// Receives the answer to a tracking-authorisation request: exactly one of the four is called.
class TrackingAuthorizationListener {
 public:
  virtual ~TrackingAuthorizationListener() = default;
  virtual void onTrackingNotDetermined() = 0;
  virtual void onTrackingRestricted() = 0;
  virtual void onTrackingDenied() = 0;
  virtual void onTrackingAuthorized() = 0;
};

// Calls the listener's callback that matches the answer.
void deliverTrackingAnswer(TrackingAuthorizationListener& listener, TrackingAuthorization answer);

// Client of the analytics service.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void initialize() = 0;
  // iPhone only: asks the user for tracking consent; the answer may come later. The listener must
  // outlive the answer.
  virtual void requestTrackingAuthorization(TrackingAuthorizationListener& listener) = 0;
  virtual void progressionEvent(ProgressionStatus status, std::string_view progressionName) = 0;
};

}  // namespace engine
