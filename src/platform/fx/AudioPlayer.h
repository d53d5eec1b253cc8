#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {

// A sound source in the scene. The game holds one and never plays it: what is heard comes from
// the program's sound cues through the mixer (platform/audio), so playing here is accepted and
// silent.
class AudioPlayer : public Component {
  ENGINE_COMPONENT(AudioPlayer, 0)

 public:
  // Scene data.
  std::string clip;
  float volume = 1.0f;

  void play() {}
  void stop() {}
  bool isPlaying() const { return false; }
};

}  // namespace engine
