#pragma once
#include <memory>
#include <string>

namespace engine {

class Mixer;

// The desktop's sound card, fed by a mixer from SDL's audio thread. Nothing when the system has
// no audio device; `error` says why and the game plays on silent.
class SdlAudioDevice {
 public:
  // Sets the mixer's output rate to the device's before sound starts.
  static std::unique_ptr<SdlAudioDevice> open(Mixer& mixer, std::string& error);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string driver() const;

 private:
  SdlAudioDevice() = default;
  unsigned device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace engine
