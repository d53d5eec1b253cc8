#include "app/sound/GameAudio.h"

#include <memory>

#include "app/sound/GameSounds.h"
#include "app/sound/SoundCues.h"
#include "platform/core/World.h"

namespace app {

namespace {
constexpr int kClipRate = 44100;  // the mixer resamples to whatever the device runs at
}

GameAudio::GameAudio(engine::World& world, bool muted) {
  for (engine::SoundClip& clip : makeGameSounds(kClipRate)) mixer_.addClip(std::move(clip));
  mixer_.setMuted(muted);
  world.addSystem(std::make_unique<SoundCues>(mixer_));
}

}  // namespace app
