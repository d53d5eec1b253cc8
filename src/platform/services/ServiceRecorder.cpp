/*
 * Keeps a copy of each reported call by observing its own base class, and builds the text lines
 * afresh from those copies when asked.
 */
#include "platform/services/ServiceRecorder.h"

namespace engine {

namespace {
// The returned name points into c's string, so the result may be used only while c lives
// unchanged; lines() describes it at once.
ServiceCall view(const RecordedCall& c) {
  return {.op = c.op, .status = c.status, .name = c.name, .answer = c.answer, .result = c.result, .milliseconds = c.milliseconds};
}
}  // namespace

ServiceRecorder::ServiceRecorder(LocalServiceOptions options) : LocalServices(options) {
  // Capturing this is sound because the base class forbids copying, so the recorder stays at one
  // address.
  addObserver([this](const ServiceCall& c) {
    calls_.push_back({.op = c.op,
                      .status = c.status,
                      .name = std::string(c.name),
                      .answer = c.answer,
                      .result = c.result,
                      .milliseconds = c.milliseconds});
  });
}

std::vector<std::string> ServiceRecorder::lines() const {
  std::vector<std::string> out;
  for (const auto& call : calls_) out.push_back(describe(view(call)));
  return out;
}

// The name must match exactly; any other text gives an empty list.
std::vector<std::string> ServiceRecorder::lines(std::string_view service) const {
  std::vector<std::string> out;
  for (const auto& call : calls_)
    if (serviceName(call.op) == service) out.push_back(describe(view(call)));
  return out;
}

std::vector<std::int64_t> ServiceRecorder::vibrations() const {
  std::vector<std::int64_t> out;
  for (const auto& call : calls_)
    if (call.op == ServiceOp::Vibrate) out.push_back(call.milliseconds);
  return out;
}

}  // namespace engine
