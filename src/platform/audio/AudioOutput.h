#pragma once
#include <memory>
#include <string>

namespace engine {

class Mixer;

// Where the mix is heard: the desktop's sound card or the browser's Web Audio (the build links in
// one backend, as it does the window's). Sets the mixer's output rate to the device's before
// sound starts.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Call once a frame. Tops up what a backend without an audio thread has played; nothing where
  // the device pulls the mix itself.
  virtual void refill() {}

 protected:
  AudioOutput() = default;
};

// Nothing when there is no audio device; `error` says why and the game plays on silent.
std::unique_ptr<AudioOutput> openAudioOutput(Mixer& mixer, std::string& error);

}  // namespace engine
