#pragma once
#include <string>

#include "app/sound/GameAudio.h"
#include "platform/audio/WaveFile.h"

namespace engine {
class World;
}

namespace app {

// The game's sound written to a WAV file instead of a device: the same cues into a mixer of its
// own, rendered after every frame for exactly the time the frame took. The same seed, step and
// touches give the same bytes, and the game never knows it is heard.
class AudioFile {
 public:
  static constexpr int kSampleRate = 44100;

  // Throws std::runtime_error when the file cannot be written.
  AudioFile(engine::World& world, const std::string& path, bool muted);
  // Closes the file; returns what went wrong, or nothing when the whole sound is in it.
  std::string finish() { return file_.close(); }

 private:
  engine::WaveFileWriter file_;  // opened before the cues join the world
  GameAudio audio_;
};

}  // namespace app
