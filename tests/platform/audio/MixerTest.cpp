/*
 * Plays small synthetic clips through a Mixer and compares the rendered samples with values worked
 * out by hand or with a second mixer's output. play and setLoop only queue commands; render
 * carries them out, so the tests ask first and then look at the next rendered block. Most mixers
 * run at 1000 Hz like the ramp clips, so at pitch 1 output frame i is clip sample i. Two further
 * tests cover the synth helpers for noise, normalising and fading.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Synth.h"

namespace engine {
namespace {

// Rises from 0 to just under 0.5 with no two samples alike, so an output value tells which clip
// position it came from: sample 50 of ramp(100) is 0.25.
SoundClip ramp(int length) {
  SoundClip clip;
  clip.sampleRate = 1000;
  for (int i = 0; i < length; ++i) clip.samples.push_back(0.5f * static_cast<float>(i) / static_cast<float>(length));
  return clip;
}

std::vector<float> render(Mixer& mixer, int frames, int channels = 1) {
  // The buffer starts at 99, far above any mixed level, so a sample that render failed to write
  // would stand out, also in the checks for silence.
  std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
  mixer.render(out.data(), frames, channels);
  return out;
}

TEST(Mixer, PlaysAClipOnceAtItsOwnRateThenFallsSilent) {
  Mixer mixer(1000);
  const int clip = mixer.addClip(ramp(100));
  const auto before = render(mixer, 10);
  EXPECT_EQ(peakOf(before), 0.0f) << "nothing asked yet";
  mixer.play(clip, 1.0f, 1.0f);
  // Twice the clip's length, so that the second half shows the silence after it. Frame 50 should
  // be 0.8 x 0.25 = 0.2.
  const auto out = render(mixer, 200);
  // The mixer's master gain is 0.8; quiet samples pass the limiter unchanged.
  for (int i = 0; i < 99; ++i) ASSERT_NEAR(out[i], 0.8f * 0.5f * static_cast<float>(i) / 100.0f, 1e-5f) << i;
  for (int i = 100; i < 200; ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(Mixer, PitchTwoPlaysTwiceAsFastAndEveryChannelGetsTheSameSample) {
  Mixer mixer(1000);
  const int clip = mixer.addClip(ramp(100));
  mixer.play(clip, 1.0f, 2.0f);
  const auto out = render(mixer, 60, 2);
  // Channels are interleaved, so frame 10 starts at index 20. At pitch 2 that frame plays clip
  // sample 20: 0.8 x 0.5 x 0.2 = 0.08. Frame 55 would need sample 110, past the end of the 100.
  EXPECT_NEAR(out[2 * 10], 0.8f * 0.5f * 20.0f / 100.0f, 1e-5f);
  EXPECT_EQ(out[2 * 10], out[2 * 10 + 1]);
  EXPECT_EQ(out[2 * 55], 0.0f) << "done after half the samples";
}

TEST(Mixer, MutedItWritesSilenceAndDropsOneShotsButKeepsTheLoopRunning) {
  Mixer mixer(1000);
  const int clip = mixer.addClip(ramp(100));
  mixer.setMuted(true);
  // Both requests are made under mute but are treated differently: the one-shot is discarded,
  // while the loop is kept and sounds after unmuting.
  mixer.play(clip, 1.0f, 1.0f);
  mixer.setLoop(clip, 1.0f, 1.0f);
  EXPECT_EQ(peakOf(render(mixer, 300)), 0.0f);
  mixer.setMuted(false);
  const auto out = render(mixer, 50);
  EXPECT_GT(peakOf(out), 0.0f) << "the loop sounds again";
  EXPECT_LT(peakOf(out), 0.8f * 0.5f) << "but the knock asked while muted never plays";
}

TEST(Mixer, ALoopGlidesToItsNewGainInsteadOfJumping) {
  Mixer mixer(44100);
  SoundClip dc;
  dc.sampleRate = 44100;
  // A constant clip has no shape or seam of its own, so changes in the output come from the gain
  // alone. It lasts 4410 frames, and the 4000 + 1000 rendered below run past its end.
  dc.samples.assign(4410, 0.5f);
  const int clip = mixer.addClip(dc);
  mixer.setLoop(clip, 1.0f, 1.0f);
  const auto rising = render(mixer, 4000);
  EXPECT_LT(rising[0], 0.01f) << "starts from silence";
  EXPECT_GT(rising[3999], rising[1000]);
  const auto held = render(mixer, 1000);
  EXPECT_NEAR(held[999], 0.8f * 0.5f, 1e-4f) << "settled at its gain, looping past the clip's end";
  mixer.setLoop(clip, 0.0f, 1.0f);
  const auto falling = render(mixer, 4000);
  // The first sample after the request is still near the old level of 0.4, yet the glide ends at
  // exactly 0 rather than just approaching it.
  EXPECT_GT(falling[0], 0.3f);
  EXPECT_EQ(falling[3999], 0.0f);
}

// Clips given by their makers, some made ahead (makeNextClip), the rest when first played or
// looped (also after a muted spell), mix the very samples of clips given made.
TEST(Mixer, ClipsMadeWhenFirstPlayedMixTheSameAsClipsGivenMade) {
  // The clips differ in length (40, 70, 100 and 130 samples), and the odd ones are negated, so a
  // mixed-up clip would change the output.
  const auto clipOf = [](int i) {
    SoundClip clip = ramp(40 + 30 * i);
    for (float& x : clip.samples) x *= i % 2 ? -1.0f : 1.0f;
    return clip;
  };
  // The same requests run on every mixer compared. Each of the four clips is played or looped at
  // least once, which is why makeNextClip has nothing left to do afterwards.
  const auto session = [&](Mixer& mixer) {
    std::vector<float> out;
    const auto add = [&](const std::vector<float>& part) { out.insert(out.end(), part.begin(), part.end()); };
    mixer.setLoop(3, 0.5f, 1.0f);
    add(render(mixer, 50));
    mixer.play(1, 1.0f, 1.5f);
    mixer.play(0, 0.7f, 1.0f);
    add(render(mixer, 80, 2));
    mixer.setMuted(true);
    mixer.play(2, 1.0f, 1.0f);  // never heard
    add(render(mixer, 30));
    mixer.setMuted(false);
    mixer.play(2, 0.9f, 0.5f);
    mixer.setLoop(3, 0.2f, 2.0f);
    add(render(mixer, 300));
    return out;
  };
  Mixer made(1000);
  for (int i = 0; i < 4; ++i) made.addClip(clipOf(i));
  const std::vector<float> expected = session(made);
  // From 0, with each clip made on demand, to 4, with all made before the first request. The
  // output is compared exactly, so the moment of making must not alter a single sample.
  for (int ahead = 0; ahead <= 4; ++ahead) {
    SCOPED_TRACE(std::to_string(ahead) + " clips made ahead");
    Mixer later(1000);
    std::vector<int> makes(4, 0);
    for (int i = 0; i < 4; ++i)
      later.addClip([&, i] {
        ++makes[i];
        return clipOf(i);
      });
    for (int i = 0; i < ahead; ++i) EXPECT_TRUE(later.makeNextClip());
    EXPECT_EQ(session(later), expected);
    EXPECT_FALSE(later.makeNextClip()) << "every clip played was made";
    EXPECT_EQ(makes, std::vector<int>(4, 1)) << "each made once";
  }
}

// The page's first frame starts the engine's loop before its device opens: the clips asked for
// meanwhile are made when making resumes, and mix as clips made on the spot do.
TEST(Mixer, ClipsAskedWhileMakingIsHeldAreMadeOnceBeforeTheyMix) {
  // Clip 0 is asked for twice, with different gains and pitches, to show that two requests lead to
  // one making.
  const auto commands = [](Mixer& mixer) {
    mixer.setLoop(2, 0.5f, 1.0f);
    mixer.play(0, 0.8f, 1.5f);
    mixer.play(0, 0.4f, 1.0f);
  };
  Mixer made(1000);
  for (int i = 0; i < 4; ++i) made.addClip(ramp(40 + 30 * i));
  commands(made);
  std::vector<float> expected = render(made, 200);
  made.play(3, 1.0f, 1.0f);
  const std::vector<float> after = render(made, 100);
  expected.insert(expected.end(), after.begin(), after.end());

  Mixer held(1000);
  std::vector<int> makes(4, 0);
  for (int i = 0; i < 4; ++i)
    held.addClip([&, i] {
      ++makes[i];
      return ramp(40 + 30 * i);
    });
  // Holding has to begin before the requests, or the clips would be made at once as they are asked
  // for.
  held.holdMaking();
  commands(held);
  EXPECT_EQ(makes, (std::vector<int>{0, 0, 0, 0})) << "nothing made while held";
  held.makeHeldClips();
  EXPECT_EQ(makes, (std::vector<int>{1, 0, 1, 0})) << "the clips asked for, once each";
  std::vector<float> out = render(held, 200);
  held.play(3, 1.0f, 1.0f);
  // Clip 3 is made as soon as play is called, before any render. Clip 1 was never asked for and
  // stays unmade.
  EXPECT_EQ(makes, (std::vector<int>{1, 0, 1, 1})) << "made on the spot again";
  const std::vector<float> later = render(held, 100);
  out.insert(out.end(), later.begin(), later.end());
  EXPECT_EQ(out, expected);
}

TEST(Mixer, AFullCommandRingDropsInsteadOfBlocking) {
  Mixer mixer(1000);
  const int clip = mixer.addClip(ramp(10));
  // Nothing renders during the loop, so nothing empties the ring and the later requests are
  // dropped and counted.
  for (int i = 0; i < 1000; ++i) mixer.play(clip, 0.1f, 1.0f);
  EXPECT_GT(mixer.droppedCommands(), 0u);
  render(mixer, 10);  // the audio side catches up
  // The drop count is a running total that draining does not reset, so the check is that it stops
  // growing.
  const std::uint32_t dropped = mixer.droppedCommands();
  mixer.play(clip, 0.1f, 1.0f);
  EXPECT_EQ(mixer.droppedCommands(), dropped) << "room again";
}

TEST(Mixer, ManyLoudVoicesBendBelowTheCeiling3dBUnderFullScale) {
  Mixer mixer(1000);
  SoundClip loud;
  loud.sampleRate = 1000;
  loud.samples.assign(100, 1.0f);
  const int clip = mixer.addClip(loud);
  // Each voice adds 1.0 x 0.8, so with all of them sounding the sum is many times full scale, and
  // only the limiter keeps the peak under 0.708, which is 3 dB below 1.
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.play(clip, 1.0f, 1.0f);
  const float peak = peakOf(render(mixer, 50));
  EXPECT_GT(peak, 0.69f);
  EXPECT_LE(peak, 0.708f);
}

TEST(Mixer, UnknownClipsAreIgnored) {
  Mixer mixer(1000);
  mixer.addClip(ramp(10));
  // A single clip was added, so 5 and 7 lie past the end and -1 before the start; neither a
  // one-shot nor a loop may sound for them.
  mixer.play(5, 1.0f, 1.0f);
  mixer.play(-1, 1.0f, 1.0f);
  mixer.setLoop(7, 1.0f, 1.0f);
  EXPECT_EQ(peakOf(render(mixer, 20)), 0.0f);
}

TEST(Synth, NoiseIsTheSameEveryTimeAndFillsItsRange) {
  // Two generators with the same seed are stepped together and must agree on each of the 10000
  // values, which also have to come close to both ends of the range.
  synth::Noise a(5), b(5);
  float low = 1.0f, high = -1.0f;
  for (int i = 0; i < 10000; ++i) {
    const float x = a.next();
    ASSERT_EQ(x, b.next());
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_LT(low, -0.99f);
  EXPECT_GT(high, 0.99f);
  EXPECT_LE(high, 1.0f);
}

TEST(Synth, NormaliseAndFadeOut) {
  // 0.1 s at 1000 Hz gives the 100 samples checked next. The sine peaks at 0.25, so normalising to
  // 0.5 has to raise it, not just limit it.
  SoundClip clip = synth::render(1000, 0.1, [](double t) { return synth::sine(50.0 * t) * 0.25f; });
  ASSERT_EQ(clip.samples.size(), 100u);
  synth::normalise(clip, 0.5f);
  EXPECT_NEAR(clip.peak(), 0.5f, 1e-6f);
  synth::fadeOut(clip, 0.02);
  // The fade of 0.02 s covers the last 20 samples, so the final one may keep at most a twentieth
  // of the 0.5 peak, 0.025.
  EXPECT_LT(std::fabs(clip.samples.back()), 0.5f / 20.0f + 1e-6f);
}

}  // namespace
}  // namespace engine
