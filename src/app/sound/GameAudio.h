#pragma once
#include "platform/audio/Mixer.h"

namespace engine {
class World;
}

namespace app {

// The game's sound in a window: the synthesised clips in a mixer and the cues that read the world
// each frame. A device (the desktop's or the browser's) plays the mixer; without one it is silent.
class GameAudio {
 public:
  GameAudio(engine::World& world, bool muted);

  engine::Mixer& mixer() { return mixer_; }
  void toggleMute() { mixer_.setMuted(!mixer_.muted()); }

 private:
  engine::Mixer mixer_;
};

}  // namespace app
