/*
 * Renders the whole sound set afresh at 44100 Hz in each test and checks the raw samples, with no
 * mixer or audio device. Clips are looked up by their GameSound value, so the order of the vector
 * has to match the enum.
 */
#include "app/sound/GameSounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

TEST(GameSounds, EverySoundIsAudibleShortAndBelowFullScale) {
  const auto clips = makeGameSounds(44100);
  // Stops the test on a wrong count, since the loop below indexes up to kGameSoundCount.
  ASSERT_EQ(clips.size(), static_cast<std::size_t>(kGameSoundCount));
  for (int i = 0; i < kGameSoundCount; ++i) {
    const auto& clip = clips[i];
    SCOPED_TRACE(gameSoundName(static_cast<GameSound>(i)));
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GT(clip.rms(), 0.02f) << "not silent";
    EXPECT_LE(clip.peak(), 0.71f) << "headroom for several at once";
    EXPECT_GT(clip.seconds(), 0.03);
    EXPECT_LT(clip.seconds(), 1.5);
  }
}

TEST(GameSounds, OneShotsEndInSilenceAndTheEngineLoopsWithoutAJump) {
  const auto clips = makeGameSounds(44100);
  // Starts at 1 to pass over the looping engine, which need not end near zero.
  for (int i = 1; i < kGameSoundCount; ++i) {
    SCOPED_TRACE(gameSoundName(static_cast<GameSound>(i)));
    EXPECT_LT(std::fabs(clips[i].samples.back()), 0.01f);
  }
  const auto& hum = clips[static_cast<int>(GameSound::Engine)].samples;
  // Across the loop's seam the wave moves no more than it does between neighbours elsewhere.
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < hum.size(); ++i) largestStep = std::max(largestStep, std::fabs(hum[i] - hum[i - 1]));
  EXPECT_LE(std::fabs(hum.front() - hum.back()), largestStep * 1.5f);
}

TEST(GameSounds, TheComboKnockRisesAboveThePlainOne) {
  const auto clips = makeGameSounds(44100);
  // Zero crossings count the pitch: the combo's climbs an octave over the same length.
  const auto crossings = [](const engine::SoundClip& c) {
    int n = 0;
    // Adds one per sign change; zero counts as positive, so 0.1, 0, -0.1 is one crossing.
    for (std::size_t i = 1; i < c.samples.size(); ++i) n += (c.samples[i - 1] < 0.0f) != (c.samples[i] < 0.0f);
    return n;
  };
  // Integer arithmetic, multiplied before dividing: 101 plain crossings give 126, so the combo
  // needs 127.
  EXPECT_GT(crossings(clips[static_cast<int>(GameSound::ComboKnock)]),
            crossings(clips[static_cast<int>(GameSound::Knock)]) * 5 / 4);
}

}  // namespace
}  // namespace app
