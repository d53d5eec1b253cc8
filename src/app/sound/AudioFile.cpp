#include "app/sound/AudioFile.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/System.h"
#include "platform/core/World.h"

namespace app {

namespace {

// Mixes the frame's share of samples once the cues have spoken.
class FrameMixer final : public engine::System {
 public:
  FrameMixer(engine::Mixer& mixer, engine::WaveFileWriter& file) : mixer_(mixer), file_(file) {}
  int order() const override { return 950; }  // after the cues, which hear the frame at 900

  void endFrame(engine::World& world) override {
    // Counted from the run's start, so frame steps that are no whole number of samples add up.
    const auto due = static_cast<std::int64_t>(std::llround(world.time().unscaledTime * mixer_.outputRate()));
    if (due <= written_) return;
    samples_.resize(static_cast<std::size_t>(due - written_));
    mixer_.render(samples_.data(), static_cast<int>(samples_.size()), 1);
    file_.write(samples_);
    written_ = due;
  }

 private:
  engine::Mixer& mixer_;
  engine::WaveFileWriter& file_;
  std::vector<float> samples_;
  std::int64_t written_ = 0;
};

engine::World& openedFor(engine::WaveFileWriter& file, const std::string& path, engine::World& world) {
  if (!file.open(path, AudioFile::kSampleRate)) throw std::runtime_error("cannot write the audio file '" + path + "'");
  return world;
}

}  // namespace

AudioFile::AudioFile(engine::World& world, const std::string& path, bool muted) : audio_(openedFor(file_, path, world), muted) {
  audio_.mixer().setOutputRate(kSampleRate);
  world.addSystem(std::make_unique<FrameMixer>(audio_.mixer(), file_));
}

}  // namespace app
