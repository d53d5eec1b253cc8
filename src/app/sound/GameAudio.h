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
  // Makes one sound not made yet, after a frame (each is made anyway when first played, which
  // would hold up that frame); false once all are made.
  bool prepareSound() { return mixer_.makeNextClip(); }
  void toggleMute() { mixer_.setMuted(!mixer_.muted()); }

 private:
  engine::Mixer mixer_;
};

}  // namespace app
