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
  // Each sound is made when first played, or when a frame can spare the time (prepareSound).
  for (int s = 0; s < kGameSoundCount; ++s) mixer_.addClip([s] { return makeGameSound(static_cast<GameSound>(s), kClipRate); });
  mixer_.setMuted(muted);
  world.addSystem(std::make_unique<SoundCues>(mixer_));
}

}  // namespace app
