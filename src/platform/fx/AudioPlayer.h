#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {

// A sound source. The game holds one and never plays a sound, and the engine has no audio
// output, so playing is accepted and silent.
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
