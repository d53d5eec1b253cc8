#pragma once
#include <vector>

#include "platform/audio/SoundClip.h"

namespace app {

// The game's sounds, in the order of the clips `makeGameSounds` returns.
enum class GameSound {
  Engine,      // a loop whose pitch follows the car's speed
  Knock,       // a ram
  ComboKnock,  // a ram in a chain (the label's second line)
  Crunch,      // a front hit or a catch
  Siren,       // the chase car's flashing lights, with a catch
  Tick,        // the countdown below 10 seconds, once a second
  LevelUp,
  TimeUp,   // a lost attempt
  NewBest,  // the attempt beat the player's best
};
constexpr int kGameSoundCount = static_cast<int>(GameSound::NewBest) + 1;

const char* gameSoundName(GameSound sound);
// One sound, synthesised at the given rate.
engine::SoundClip makeGameSound(GameSound sound, int sampleRate);
// Every sound, in the order of GameSound.
std::vector<engine::SoundClip> makeGameSounds(int sampleRate);

}  // namespace app
