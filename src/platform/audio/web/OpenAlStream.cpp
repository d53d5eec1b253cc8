// The browser's sound through emscripten's OpenAL (Web Audio underneath). A page has no audio
// thread, so the main loop tops up a short queue of buffers every frame. The browser starts the
// sound on the first touch or key.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"

namespace engine {

namespace {

constexpr ALenum kMonoFloat = 0x10010;  // AL_FORMAT_MONO_FLOAT32 of AL_EXT_float32
constexpr int kRate = 44100;
constexpr int kBuffers = 4;
constexpr int kFrames = 1024;  // about 23 ms a buffer at 44.1 kHz

class OpenAlStream final : public AudioOutput {
 public:
  explicit OpenAlStream(Mixer& mixer) : mixer_(mixer) {}

  ~OpenAlStream() override {
    if (source_) {
      alSourceStop(source_);
      alDeleteSources(1, &source_);
      alDeleteBuffers(kBuffers, buffers_.data());
    }
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }

  // Refills the buffers the browser has played.
  void refill() override {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      fill(buffer);
    }
    // A hidden tab or a slow frame lets the queue run dry; start again rather than stay silent.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
  }

  void fill(unsigned buffer) {
    mixer_.render(block_.data(), kFrames, 1);
    alBufferData(buffer, kMonoFloat, block_.data(), static_cast<ALsizei>(block_.size() * sizeof(float)), kRate);
    alSourceQueueBuffers(source_, 1, &buffer);
  }

  Mixer& mixer_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  unsigned source_ = 0;
  std::array<unsigned, kBuffers> buffers_{};
  std::vector<float> block_ = std::vector<float>(kFrames);
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutput(Mixer& mixer, std::string& error) {
  auto stream = std::make_unique<OpenAlStream>(mixer);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio device";
    return nullptr;
  }
  stream->device_ = device;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    error = "no audio context";
    return nullptr;
  }
  stream->context_ = context;
  alGenSources(1, &stream->source_);
  alGenBuffers(kBuffers, stream->buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    error = "cannot make audio buffers";
    return nullptr;
  }
  mixer.setOutputRate(kRate);
  for (unsigned b : stream->buffers_) stream->fill(b);
  alSourcePlay(stream->source_);
  return stream;
}

}  // namespace engine
