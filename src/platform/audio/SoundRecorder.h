#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/SoundSink.h"

namespace engine {

// A sink that plays nothing and lists what it was asked to play, frame by frame (tests, and
// headless runs that want to know what would have sounded).
class SoundRecorder final : public SoundSink {
 public:
  struct Entry {
    std::int64_t frame;
    int clip;
    float gain;
    float pitch;
  };

  // `frame` tells the frame of each call.
  explicit SoundRecorder(std::function<std::int64_t()> frame) : frame_(std::move(frame)) {}

  void play(int clip, float gain, float pitch) override { played_.push_back({frame_(), clip, gain, pitch}); }
  void setLoop(int clip, float gain, float pitch) override { loops_.push_back({frame_(), clip, gain, pitch}); }
  void setMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }

  const std::vector<Entry>& played() const { return played_; }
  const std::vector<Entry>& loops() const { return loops_; }

 private:
  std::function<std::int64_t()> frame_;
  std::vector<Entry> played_;
  std::vector<Entry> loops_;
  bool muted_ = false;
};

}  // namespace engine
