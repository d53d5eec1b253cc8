#include "platform/services/ServiceTrace.h"

#include "platform/core/Trace.h"

namespace engine {

nlohmann::json traceFields(const ServiceCall& call) {
  nlohmann::json fields{{"op", operationName(call.op)}};
  switch (call.op) {
    case ServiceOp::Progression:
      fields["status"] = statusName(call.status);
      fields["name"] = call.name;
      break;
    case ServiceOp::TrackingAnswer: fields["answer"] = answerName(call.answer); break;
    case ServiceOp::SocialIsInitialized:
    case ServiceOp::VibratorHasVibrator: fields["result"] = call.result; break;
    case ServiceOp::Vibrate: fields["ms"] = call.milliseconds; break;
    default: break;
  }
  return fields;
}

void traceServiceCall(const ServiceCall& call) {
  Trace& trace = Trace::instance();
  if (trace.active()) trace.write(serviceName(call.op), traceFields(call));
}

}  // namespace engine
