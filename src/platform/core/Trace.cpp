/*
 * Builds one JSON line per event, stamped with the current World's frame and unscaled time, and
 * hands it to the sink, the open file, or both. The first write error is kept until close()
 * reports it.
 */
#include "platform/core/Trace.h"

#include <cerrno>
#include <cstring>

#include "platform/core/World.h"

namespace engine {

Trace& Trace::instance() {
  static Trace trace;
  return trace;
}

Trace::~Trace() { close(); }

bool Trace::openFile(const std::string& path) {
  // This also clears the sink, so a sink that should run beside the file must be set after
  // openFile.
  close();
  file_ = std::fopen(path.c_str(), "wb");
  path_ = path;
  writeError_ = 0;
  return file_ != nullptr;
}

void Trace::setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

std::string Trace::close() {
  sink_ = {};
  if (!file_) return {};
  // Buffered data may only fail here, so the flush can reveal a full disk that fwrite did not.
  if (std::fflush(file_) != 0 && writeError_ == 0) writeError_ = errno;
  if (std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno;
  file_ = nullptr;
  if (writeError_ == 0) return {};
  return path_ + ": could not write the whole trace (" + std::strerror(writeError_) + ")";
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
  if (file_) {
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fputc('\n', file_) != EOF;
    // Zero means no error, so EIO stands in when errno was left unset.
    if (!written && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
  }
}

}  // namespace engine
