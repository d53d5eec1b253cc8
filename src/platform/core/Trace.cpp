/*
 * Turns each event into a JSON line and hands it to a sink function, an output file, or both. One
 * shared instance serves the whole program, and frame and time come from the current World if
 * there is one.
 */
#include "platform/core/Trace.h"

#include "platform/core/World.h"

namespace engine {

Trace& Trace::instance() {
  static Trace trace;
  return trace;
}

Trace::~Trace() { close(); }

bool Trace::openFile(const std::string& path) {
  close();
  return file_.open(path);
}

void Trace::setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

// Drops the sink as well as the file. openFile calls this first, so a sink wanted beside a file
// must be set after it.
std::string Trace::close() {
  sink_ = {};
  if (!file_.isOpen()) return {};
  const std::string why = file_.close();
  if (why.empty()) return {};
  return file_.path() + ": could not write the whole trace (" + why + ")";
}

void Trace::write(std::string_view type, nlohmann::json fields) {
  if (!active()) return;
  // Keys in a fixed order: frame, t, type, then the event's own (nlohmann keeps them sorted).
  nlohmann::ordered_json line;
  const bool haveWorld = World::hasCurrent();
  line["frame"] = haveWorld ? World::current().time().frameCount : 0;
  line["t"] = haveWorld ? World::current().time().unscaledTime : 0.0;
  line["type"] = type;
  if (fields.is_object())
    for (auto& [key, value] : fields.items()) line[key] = value;
  const std::string text = line.dump();
  if (sink_) sink_(text);
  if (file_.isOpen()) file_.write(text + '\n');
}

}  // namespace engine
