// What comes out of the mixer, measured as a signal: the limiter, rates and pitches, voices taken
// over, a full command ring and muting.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Signal.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace engine {
namespace {

constexpr float kMaster = 0.8f;

SoundClip constant(float value, int length, int rate = 1000) {
  SoundClip clip;
  clip.sampleRate = rate;
  clip.samples.assign(static_cast<std::size_t>(length), value);
  return clip;
}

SoundClip sineClip(double frequency, double seconds, int rate = 44100) {
  return synth::render(rate, seconds, [frequency](double t) { return 0.5f * synth::sine(frequency * t); });
}

std::vector<float> render(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
  mixer.render(out.data(), frames, 1);
  return out;
}

// The level a mix of `voices` constant clips of `value` comes out at.
float mixedLevel(float value, int voices) {
  Mixer mixer(1000);
  const int clip = mixer.addClip(constant(value, 100));
  for (int i = 0; i < voices; ++i) mixer.play(clip, 1.0f, 1.0f);
  return render(mixer, 10)[5];
}

TEST(MixerSignal, TheLimiterIsTheSameBothWaysRisesSteadilyAndKeeps3dBOfHeadroom) {
  float last = 0.0f;
  for (int voices = 1; voices <= Mixer::kVoices; ++voices) {
    for (const float value : {0.05f, 0.3f, 0.7f, 1.0f}) {
      SCOPED_TRACE(std::to_string(voices) + " voices of " + std::to_string(value));
      const float up = mixedLevel(value, voices);
      EXPECT_EQ(mixedLevel(-value, voices), -up) << "a loud moment bends alike on both sides";
      EXPECT_GT(up, 0.0f);
      EXPECT_LE(up, 0.708f) << "3 dB below full scale";
      if (voices * value * kMaster <= Mixer::kKnee) {
        EXPECT_NEAR(up, voices * value * kMaster, 1e-5f) << "quiet mixes pass untouched";
      }
    }
    const float loud = mixedLevel(0.3f, voices);
    EXPECT_GT(loud, last) << "more voices are louder, however loud already";
    last = loud;
  }
  EXPECT_GT(last, 0.69f) << "the ceiling is nearly reached";
  // The bend starts without a kink: just above the knee the level follows the mix.
  const float justAbove = mixedLevel((Mixer::kKnee + 0.01f) / kMaster, 1);
  EXPECT_NEAR(justAbove, Mixer::kKnee + 0.01f, 0.002f);
}

TEST(MixerSignal, AClipSoundsAtItsOwnPitchAndLengthWhateverTheDeviceRate) {
  const SoundClip tone = sineClip(441.0, 0.2);  // made at 44.1 kHz
  for (const int rate : {8000, 22050, 32000, 44100, 48000, 96000}) {
    for (const float pitch : {0.5f, 1.0f, 1.5f}) {
      SCOPED_TRACE(std::to_string(rate) + " Hz device, pitch " + std::to_string(pitch));
      Mixer mixer(rate);
      mixer.play(mixer.addClip(tone), 1.0f, pitch);
      const std::vector<float> out = render(mixer, rate);
      std::size_t end = out.size();
      while (end > 0 && out[end - 1] == 0.0f) --end;
      EXPECT_NEAR(static_cast<double>(end) / rate, 0.2 / pitch, 0.002) << "as long as the clip at that pitch";
      const auto body = audiotest::window(out, rate, 0.01, 0.15 / pitch);
      EXPECT_NEAR(audiotest::dominantFrequency(body, rate), 441.0 * pitch, 441.0 * pitch * 0.01);
      EXPECT_NEAR(audiotest::crossingFrequency(body, rate), 441.0 * pitch, 441.0 * pitch * 0.01);
    }
  }
}

TEST(MixerSignal, ALoopKeepsItsPitchWhateverTheDeviceRate) {
  for (const int rate : {22050, 48000}) {
    Mixer mixer(rate);
    mixer.setLoop(mixer.addClip(sineClip(200.0, 0.05)), 1.0f, 1.25f);  // ten cycles, looped
    const std::vector<float> out = render(mixer, rate);
    EXPECT_NEAR(audiotest::crossingFrequency(audiotest::window(out, rate, 0.2, 0.8), rate), 250.0, 1.0) << rate;
  }
}

// Each voice plays a constant of its own size, so the mix's level says which voices sound.
TEST(MixerSignal, ASeventeenthSoundTakesOverTheVoiceFurthestThroughItsClip) {
  Mixer mixer(1000);
  std::vector<int> clips;
  for (int i = 0; i < Mixer::kVoices + 2; ++i) clips.push_back(mixer.addClip(constant(0.001f * static_cast<float>(i + 1), 400)));
  // A short sound in the first voice ends and frees it for the last of the sixteen.
  const int shortOne = mixer.addClip(constant(0.0f, 5));
  mixer.play(shortOne, 1.0f, 1.0f);
  render(mixer, 1);
  for (int i = 1; i < Mixer::kVoices; ++i) {  // clips 1..15 start one frame apart
    mixer.play(clips[i], 1.0f, 1.0f);
    render(mixer, 1);
  }
  render(mixer, 10);                              // the short one is over
  mixer.play(clips[Mixer::kVoices], 1.0f, 1.0f);  // the sixteenth, youngest, in the first voice
  render(mixer, 1);
  const auto level = [&](int from, int to, int extra) {
    float sum = 0.0f;
    for (int i = from; i <= to; ++i) sum += 0.001f * static_cast<float>(i + 1);
    return (sum + 0.001f * static_cast<float>(extra + 1)) * kMaster;
  };
  EXPECT_NEAR(render(mixer, 1)[0], level(1, Mixer::kVoices, -1), 1e-5f) << "sixteen sound";
  mixer.play(clips[Mixer::kVoices + 1], 1.0f, 1.0f);  // a seventeenth
  EXPECT_NEAR(render(mixer, 1)[0], level(2, Mixer::kVoices + 1, -1), 1e-5f)
      << "the oldest (clip 1, the furthest through) gave way; the young ones all still sound";
  EXPECT_EQ(mixer.droppedCommands(), 0u);
}

TEST(MixerSignal, TheCommandRingTakesExactlyItsSizeAndDropsWhatComesPast) {
  Mixer mixer(1000);
  const int first = mixer.addClip(constant(0.05f, 50));
  const int last = mixer.addClip(constant(0.1f, 50));
  const int past = mixer.addClip(constant(0.2f, 50));
  const int quiet = mixer.addClip(constant(0.0f, 50));
  mixer.play(first, 1.0f, 1.0f);
  for (int i = 0; i < 254; ++i) mixer.setLoop(quiet, 0.0f, 1.0f);
  mixer.play(last, 1.0f, 1.0f);  // the 256th command: the ring's last place
  EXPECT_EQ(mixer.droppedCommands(), 0u);
  mixer.play(past, 1.0f, 1.0f);  // one past
  EXPECT_EQ(mixer.droppedCommands(), 1u);
  EXPECT_NEAR(render(mixer, 10)[5], (0.05f + 0.1f) * kMaster, 1e-5f) << "the first and the 256th sound, the one past does not";
  mixer.play(past, 1.0f, 1.0f);  // drained: room again
  EXPECT_EQ(mixer.droppedCommands(), 1u);
  EXPECT_NEAR(render(mixer, 10)[5], (0.05f + 0.1f + 0.2f) * kMaster, 1e-5f);
}

TEST(MixerSignal, AKnockAskedWhileMutedStaysUnheardWhenTheSoundComesBackAtOnce) {
  Mixer mixer(1000);
  const int knock = mixer.addClip(constant(0.3f, 200));
  mixer.setMuted(true);
  mixer.play(knock, 1.0f, 1.0f);
  mixer.setMuted(false);  // before the audio side has run
  EXPECT_EQ(peakOf(render(mixer, 100)), 0.0f);
  mixer.setMuted(true);
  mixer.play(knock, 1.0f, 1.0f);
  render(mixer, 1);
  mixer.setMuted(false);
  EXPECT_EQ(peakOf(render(mixer, 100)), 0.0f) << "nor after one muted block";
  mixer.play(knock, 1.0f, 1.0f);
  EXPECT_NEAR(render(mixer, 10)[0], 0.3f * kMaster, 1e-6f) << "a knock after unmuting sounds from its start";
}

}  // namespace
}  // namespace engine
