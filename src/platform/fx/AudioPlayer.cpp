/*
 * Binds the player's clip, volume, play and stop to scene content, and makes a negative volume a
 * load error.
 */
#include "platform/fx/AudioPlayer.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/fx/FieldLimits.h"

ENGINE_REGISTER_COMPONENT(engine::AudioPlayer, [](engine::Fields<engine::AudioPlayer>& f) {
  using engine::AudioPlayer;
  f.field("clip", &AudioPlayer::clip);
  engine::atLeast(f.field("volume", &AudioPlayer::volume), &AudioPlayer::volume, 0.0f);
  f.method("play", &AudioPlayer::play);
  f.method("stop", &AudioPlayer::stop);
})
