/*
 * Gives service calls their text form, for log lines and for comparing by service name. The name
 * functions map enum values to fixed literals, so their views stay valid for the whole run.
 * describe() joins those names with the arguments that the operation uses and returns a string of
 * its own.
 */
#include "platform/services/ServiceCall.h"

namespace engine {

std::string_view serviceName(ServiceOp op) {
  switch (op) {
    case ServiceOp::AnalyticsInitialize:
    case ServiceOp::TrackingRequest:
    case ServiceOp::TrackingAnswer:
    case ServiceOp::Progression: return "analytics";
    case ServiceOp::SocialIsInitialized:
    case ServiceOp::SocialInitialize:
    case ServiceOp::SocialInitComplete:
    case ServiceOp::SocialActivateApp: return "social";
    case ServiceOp::VibratorInit:
    case ServiceOp::VibratorHasVibrator:
    case ServiceOp::Vibrate: return "vibrator";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch,
  // compilers can warn when a new operation is not handled.
  return "unknown";
}

// "initialize" stands for both the analytics and the social operation, so this name identifies a
// call only together with serviceName().
std::string_view operationName(ServiceOp op) {
  switch (op) {
    case ServiceOp::AnalyticsInitialize: return "initialize";
    case ServiceOp::TrackingRequest: return "requestTrackingAuthorization";
    case ServiceOp::TrackingAnswer: return "trackingAnswer";
    case ServiceOp::Progression: return "progression";
    case ServiceOp::SocialIsInitialized: return "isInitialized";
    case ServiceOp::SocialInitialize: return "initialize";
    case ServiceOp::SocialInitComplete: return "initComplete";
    case ServiceOp::SocialActivateApp: return "activateApp";
    case ServiceOp::VibratorInit: return "init";
    case ServiceOp::VibratorHasVibrator: return "hasVibrator";
    case ServiceOp::Vibrate: return "vibrate";
  }
  return "unknown";
}

std::string_view statusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "unknown";
}

std::string_view answerName(TrackingAuthorization answer) {
  switch (answer) {
    case TrackingAuthorization::NotDetermined: return "notDetermined";
    case TrackingAuthorization::Restricted: return "restricted";
    case TrackingAuthorization::Denied: return "denied";
    case TrackingAuthorization::Authorized: return "authorized";
  }
  return "unknown";
}

// A TrackingAnswer with Denied becomes "analytics trackingAnswer denied": service, space,
// operation, then a space before each argument.
std::string describe(const ServiceCall& call) {
  std::string line{serviceName(call.op)};
  line += ' ';
  line += operationName(call.op);
  switch (call.op) {
    case ServiceOp::Progression:
      line += ' ';
      line += statusName(call.status);
      line += ' ';
      // The name is copied in as it stands, without quotes or escaping, so an empty one leaves the
      // line ending in a space.
      line += call.name;
      break;
    case ServiceOp::TrackingAnswer:
      line += ' ';
      line += answerName(call.answer);
      break;
    case ServiceOp::SocialIsInitialized:
    case ServiceOp::VibratorHasVibrator: line += call.result ? " true" : " false"; break;
    case ServiceOp::Vibrate:
      line += ' ';
      line += std::to_string(call.milliseconds);
      break;
    // The remaining operations carry no arguments and end after their name, as in "social
    // activateApp".
    default: break;
  }
  return line;
}

}  // namespace engine
