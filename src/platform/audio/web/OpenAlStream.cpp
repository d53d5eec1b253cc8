/*
 * Plays the mixer's mono output through a small ring of OpenAL buffers. Opening renders and queues
 * them all; each pump takes back the played ones, renders into them and queues them again. All
 * rendering happens on the caller's thread, so 4 buffers of 1024 frames cover a gap of about 93 ms
 * between pumps.
 */
#include "platform/audio/web/OpenAlStream.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/Mixer.h"

namespace engine {

namespace {
constexpr ALenum kMonoFloat = 0x10010;  // AL_FORMAT_MONO_FLOAT32 of AL_EXT_float32
constexpr int kRate = 44100;
}  // namespace

std::unique_ptr<OpenAlStream> OpenAlStream::open(Mixer& mixer, std::string& error) {
  std::unique_ptr<OpenAlStream> stream(new OpenAlStream(mixer));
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

// The buffer must be out of the queue, as OpenAL refuses new data for a queued one.
void OpenAlStream::fill(unsigned buffer) {
  mixer_.render(block_.data(), kFrames, 1);
  alBufferData(buffer, kMonoFloat, block_.data(), static_cast<ALsizei>(block_.size() * sizeof(float)), kRate);
  alSourceQueueBuffers(source_, 1, &buffer);
}

void OpenAlStream::pump() {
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

OpenAlStream::~OpenAlStream() {
  // Deleting the source releases its queued buffers, and only then can they be deleted.
  if (source_) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
  }
  // The order matters: a context should not be current when destroyed, and a device closes only
  // once its contexts are gone.
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

}  // namespace engine
