// The desktop's sound card, fed by the mixer from SDL's audio thread.

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/dynamic/SdlLibrary.h"

namespace engine {

namespace {

// Runs on SDL's audio thread. A stereo float frame is 8 bytes, so 4096 bytes ask for 512 frames.
void fill(void* mixer, Uint8* stream, int bytes) {
  constexpr int channels = 2;
  static_cast<Mixer*>(mixer)->render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * channels),
                                     channels);
}

class SdlAudioDevice final : public AudioOutput {
 public:
  ~SdlAudioDevice() override {
    // The device closes before its subsystem quits, which also ends the callbacks into the mixer.
    // The mixer must therefore outlive this object.
    if (device_ != 0) loadedSdl().SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) loadedSdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  unsigned device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutput(Mixer& mixer, std::string& error) {
  if (!sdlLibrary(error)) return nullptr;
  auto device = std::make_unique<SdlAudioDevice>();
  if (loadedSdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + loadedSdl().SDL_GetError();
    return nullptr;
  }
  // Set before the device is opened, so that a failed open still quits the subsystem through the
  // destructor.
  device->ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: a knock lands on the frame it belongs to
  want.callback = fill;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // Only the rate may differ from what was asked; SDL converts the rest, so fill can count on
  // stereo floats.
  device->device_ = loadedSdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->device_ == 0) {
    error = std::string("no audio device: ") + loadedSdl().SDL_GetError();
    return nullptr;
  }
  // SDL opens devices paused, so the rate is in place before the first callback reads it.
  mixer.setOutputRate(have.freq);
  loadedSdl().SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

}  // namespace engine
