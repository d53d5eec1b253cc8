#pragma once
#include <exception>
#include <memory>

#include "platform/input/TouchRecording.h"
#include "platform/input/TouchSource.h"

namespace engine {

// Wraps any source and writes every touch list it produces to a recording file, frame by frame.
class RecordingTouchSource final : public TouchSource {
 public:
  // Throws InputError when the file cannot be created. `run` goes into the file's run line.
  RecordingTouchSource(std::unique_ptr<TouchSource> inner, const std::string& path,
                       const std::optional<RecordedRun>& run = std::nullopt)
      : inner_(std::move(inner)), writer_(path, run) {}

  void sample(double time, TouchList& out) override {
    inner_->sample(time, out);
    writer_.write(time, out);
  }
  // Ends the recording; throws InputError if it did not all reach the file.
  void finish() override {
    std::exception_ptr innerFailure;
    try {
      inner_->finish();
    } catch (...) {
      innerFailure = std::current_exception();
    }
    writer_.close();
    if (innerFailure) std::rethrow_exception(innerFailure);
  }
  TouchSource& inner() { return *inner_; }

 private:
  std::unique_ptr<TouchSource> inner_;
  TouchRecordingWriter writer_;
};

}  // namespace engine
