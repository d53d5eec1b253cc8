// The game's sounds measured as a listener hears them: the notes each plays, the engine's band on
// a phone's speaker and its pitch through the mixer, the loop's seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "../../platform/audio/Signal.h"
#include "app/sound/GameSounds.h"
#include "platform/audio/Mixer.h"

namespace app {
namespace {

constexpr int kRate = 44100;

const std::vector<engine::SoundClip>& clips() {
  static const std::vector<engine::SoundClip> made = makeGameSounds(kRate);
  return made;
}
const std::vector<float>& samplesOf(GameSound s) { return clips()[static_cast<int>(s)].samples; }

struct Note {
  GameSound sound;
  double from, seconds;  // where in the sound
  double hertz;          // its strongest line there
};

TEST(GameSoundsSignal, EachSoundPlaysItsNotesInTheirOrder) {
  const std::vector<Note> notes{
      {GameSound::Knock, 0.0, 0.05, 880.0},        {GameSound::ComboKnock, 0.0, 0.03, 880.0 * 1.06},
      {GameSound::ComboKnock, 0.12, 0.05, 1404.0}, {GameSound::Tick, 0.0, 0.05, 1000.0},
      {GameSound::Siren, 0.0, 0.09, 720.0},        {GameSound::Siren, 0.09, 0.09, 960.0},
      {GameSound::Siren, 0.18, 0.09, 720.0},       {GameSound::LevelUp, 0.005, 0.075, 523.25},
      {GameSound::LevelUp, 0.085, 0.075, 659.25},  {GameSound::LevelUp, 0.165, 0.075, 783.99},
      {GameSound::LevelUp, 0.245, 0.1, 1046.5},    {GameSound::TimeUp, 0.01, 0.2, 392.0},
      {GameSound::TimeUp, 0.23, 0.2, 329.63},      {GameSound::TimeUp, 0.45, 0.3, 261.63},
  };
  for (const Note& n : notes) {
    SCOPED_TRACE(std::string(gameSoundName(n.sound)) + " from " + std::to_string(n.from) + " s");
    const auto part = audiotest::window(samplesOf(n.sound), kRate, n.from, n.seconds);
    EXPECT_NEAR(audiotest::dominantFrequency(part, kRate, 100.0), n.hertz, n.hertz * 0.03);
  }
}

TEST(GameSoundsSignal, EveryOneShotSwingsEvenlyAboutSilence) {
  for (int i = 1; i < kGameSoundCount; ++i) {
    const auto& s = clips()[i].samples;
    SCOPED_TRACE(gameSoundName(static_cast<GameSound>(i)));
    const float high = *std::max_element(s.begin(), s.end()), low = *std::min_element(s.begin(), s.end());
    EXPECT_LT(std::fabs(audiotest::mean(s)), 0.05 * audiotest::rms(s)) << "no offset";
    EXPECT_GT(-low, 0.5f * high) << "both sides";
    EXPECT_GT(high, 0.5f * -low);
  }
}

TEST(GameSoundsSignal, TheCrunchIsDullAndTheKnockBright) {
  EXPECT_GT(audiotest::bandShare(samplesOf(GameSound::Crunch), kRate, 20.0, 1000.0), 0.85);
  EXPECT_GT(audiotest::bandShare(samplesOf(GameSound::Knock), kRate, 700.0, 2000.0), 0.85);
}

// The engine loop as the mixer plays it at a pitch, once its glide has settled.
std::vector<float> hum(float pitch, double seconds = 0.75) {
  engine::Mixer mixer(kRate);
  mixer.setLoop(mixer.addClip(clips()[static_cast<int>(GameSound::Engine)]), 1.0f, 1.0f);
  std::vector<float> settle(kRate / 10);
  mixer.render(settle.data(), static_cast<int>(settle.size()), 1);
  mixer.setLoop(0, 1.0f, pitch);
  mixer.render(settle.data(), static_cast<int>(settle.size()), 1);
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  mixer.render(out.data(), static_cast<int>(out.size()), 1);
  return out;
}

// A phone's speaker plays little below 300 Hz: most of the hum lies above it at every speed.
TEST(GameSoundsSignal, TheEngineHumLiesMostlyWhereAPhoneSpeakerPlays) {
  struct Floor {
    float pitch;  // 0.4 at 40 and below, 1 at the cruising 100, 1.4 at the top speed
    double share;
  };
  for (const Floor& f : std::vector<Floor>{{0.4f, 0.3}, {0.7f, 0.5}, {1.0f, 0.6}, {1.4f, 0.6}, {2.0f, 0.6}}) {
    EXPECT_GE(audiotest::bandShare(hum(f.pitch), kRate, 300.0, 3000.0), f.share) << "pitch " << f.pitch;
  }
}

TEST(GameSoundsSignal, TheEngineHumsInHarmonicsOfItsPitch) {
  for (const float pitch : {0.4f, 1.0f, 1.4f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    const std::vector<float> sound = hum(pitch);
    const double fundamental = 60.0 * pitch;
    double onLines = 0.0, between = 0.0;
    for (int h = 1; h <= 20; ++h) {
      onLines += audiotest::amplitudeAt(sound, kRate, fundamental * h);
      between += audiotest::amplitudeAt(sound, kRate, fundamental * (h + 0.5));
    }
    EXPECT_GT(onLines, 10.0 * between) << "the lines of its pitch, nothing half way";
    EXPECT_GT(audiotest::amplitudeAt(sound, kRate, fundamental), 0.02) << "and the fundamental itself for a bigger speaker";
  }
}

// Played round and round, the loop's last samples lead into its first as any two neighbours do:
// no jump in the value, none in the slope, none in the loudness.
TEST(GameSoundsSignal, TheEngineLoopHasNoSeam) {
  const std::vector<float>& one = samplesOf(GameSound::Engine);
  ASSERT_GT(one.size(), 1000u);
  std::vector<float> twice(one);
  twice.insert(twice.end(), one.begin(), one.end());
  const std::size_t seam = one.size();
  float step = 0.0f, bend = 0.0f;  // the largest elsewhere
  for (std::size_t i = 2; i < one.size(); ++i) {
    step = std::max(step, std::fabs(one[i] - one[i - 1]));
    bend = std::max(bend, std::fabs(one[i] - 2.0f * one[i - 1] + one[i - 2]));
  }
  EXPECT_LE(std::fabs(twice[seam] - twice[seam - 1]), step);
  for (std::size_t i : {seam - 1, seam, seam + 1})
    EXPECT_LE(std::fabs(twice[i + 1] - 2.0f * twice[i] + twice[i - 1]), bend) << i - seam;
  // The loudness of one fundamental's cycle to the next, across the seam as elsewhere.
  const std::size_t cycle = kRate / 60;
  double steepest = 0.0;
  const auto loudness = [&](std::size_t from) { return audiotest::rms(std::span<const float>(twice).subspan(from, cycle)); };
  for (std::size_t at = cycle; at + cycle <= seam; at += cycle / 7)
    steepest = std::max(steepest, std::fabs(std::log(loudness(at) / loudness(at - cycle))));
  EXPECT_LE(std::fabs(std::log(loudness(seam) / loudness(seam - cycle))), steepest * 1.1);
}

// One period of a seamless loop is a sum of clean lines: nearly all its energy sits in each
// harmonic and the two sidebands of its throb. A seam (a jump, a kink of the wave or of its
// loudness) spreads energy over every line instead.
TEST(GameSoundsSignal, TheEngineLoopIsOnePeriodOfCleanLines) {
  constexpr int kLoopRate = 32768;  // the half-second loop is then 2^14 samples, one FFT
  const std::vector<float> loop = makeGameSounds(kLoopRate)[static_cast<int>(GameSound::Engine)].samples;
  ASSERT_EQ(loop.size(), 16384u);
  std::size_t n = 0;
  std::vector<double> power = audiotest::powerSpectrum(loop, n, false);
  ASSERT_EQ(n, loop.size());
  const double total = std::accumulate(power.begin(), power.end(), 0.0);
  std::sort(power.begin(), power.end(), std::greater<>());
  const double strongest = std::accumulate(power.begin(), power.begin() + 3 * 40, 0.0);
  EXPECT_GT(strongest / total, 0.9995) << 1.0 - strongest / total << " of the energy off the lines";
}

}  // namespace
}  // namespace app
