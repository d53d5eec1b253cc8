// The synth's building blocks heard as signals: what frequency each emits, its values at known
// phases, what a filter lets through.
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Signal.h"
#include "platform/math/Exponential.h"

namespace engine {
namespace {

// Rendering and measuring both use this rate, so a frequency read back is in true Hz. One second
// gives 44100 samples, of which powerSpectrum takes the first 32768, in bins of about 1.35 Hz.
constexpr int kRate = 44100;

// One expected reading of a wave. The phase is counted in cycles, neither seconds nor radians, so
// 0.25 is a quarter turn for each of the waves.
struct PhaseValue {
  const char* wave;
  float (*at)(double);
  double cycles;
  float value;
};

// square can also take a width, so its own address does not fit the table's float (*)(double);
// these two wrappers leave just the phase open.
float squareWave(double cycles) { return synth::square(cycles); }
float narrowSquare(double cycles) { return synth::square(cycles, 0.3); }

TEST(Synth, EveryWaveHasItsValuesAtKnownPhasesInEveryCycle) {
  // The square is read close beside its jumps, at 0.49 and 0.51, and not on them, where rounding
  // after added turns could pick either side. The saw is read on its jump at 0.0, which stays
  // exact when whole turns are added.
  const std::vector<PhaseValue> table{
      {"sine", synth::sine, 0.0, 0.0f},          {"sine", synth::sine, 0.25, 1.0f},
      {"sine", synth::sine, 0.5, 0.0f},          {"sine", synth::sine, 0.75, -1.0f},
      {"sine", synth::sine, 1.0 / 12.0, 0.5f},   {"square", squareWave, 0.1, 1.0f},
      {"square", squareWave, 0.49, 1.0f},        {"square", squareWave, 0.51, -1.0f},
      {"square", squareWave, 0.99, -1.0f},       {"square 0.3", narrowSquare, 0.29, 1.0f},
      {"square 0.3", narrowSquare, 0.31, -1.0f}, {"saw", synth::saw, 0.0, -1.0f},
      {"saw", synth::saw, 0.25, -0.5f},          {"saw", synth::saw, 0.5, 0.0f},
      {"saw", synth::saw, 0.75, 0.5f},           {"triangle", synth::triangle, 0.0, -1.0f},
      {"triangle", synth::triangle, 0.25, 0.0f}, {"triangle", synth::triangle, 0.5, 1.0f},
      {"triangle", synth::triangle, 0.75, 0.0f}, {"triangle", synth::triangle, 0.125, -0.5f},
  };
  for (const PhaseValue& p : table) {
    // Negative turns need a wrap that rounds down: 0.25 - 2 = -1.75 must become phase 0.25, where
    // cutting off the whole part would leave -0.75.
    for (const double turns : {0.0, 3.0, -2.0, 1000.0}) {
      SCOPED_TRACE(std::string(p.wave) + " at " + std::to_string(p.cycles) + " + " + std::to_string(turns));
      EXPECT_NEAR(p.at(p.cycles + turns), p.value, 1e-5f);
    }
  }
}

TEST(Synth, EveryWaveSwingsFullyBothWaysAtTheFrequencyItIsDriven) {
  const std::vector<std::pair<const char*, float (*)(double)>> waves{
      {"sine", synth::sine}, {"square", squareWave}, {"saw", synth::saw}, {"triangle", synth::triangle}};
  for (const auto& named : waves) {
    const auto& [name, wave] = named;
    // A structured binding is not an ordinary variable, and some compilers refuse to capture one
    // in a lambda, so the pointer is copied into one.
    float (*const drive)(double) = wave;
    for (const double f : {55.0, 440.0, 1000.0, 3100.0}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(f) + " Hz");
      const SoundClip clip = synth::render(kRate, 1.0, [&](double t) { return drive(f * t); });
      // Two independent readings: crossings would show extra swings through zero, the spectrum a
      // wrong strongest line. At 55 Hz the tolerance is 0.11 Hz, far below a bin, so the second
      // relies on dominantFrequency interpolating between bins.
      EXPECT_NEAR(audiotest::crossingFrequency(clip.samples, kRate), f, f * 0.002);
      EXPECT_NEAR(audiotest::dominantFrequency(clip.samples, kRate), f, f * 0.002);
      EXPECT_NEAR(audiotest::mean(clip.samples), 0.0, 0.01) << "centred on silence";
      // Crests may fall between samples. At 3100 Hz the phase moves in steps of 31/441, so the
      // saw's highest sample is 2 * 440/441 - 1 = 0.995.
      EXPECT_NEAR(clip.peak(), 1.0f, 0.01f);
    }
  }
}

TEST(Synth, HarmonicsSoundAtWholeMultiplesWithTheirAmplitudesAndPhases) {
  // Position in the list sets the multiple, so the silent second entry must stay to keep the last
  // one at three times the fundamental.
  const synth::Harmonics h({{0.5f, 0.0}, {0.0f, 0.0}, {0.25f, 0.25}});  // 1st and 3rd, the 3rd a quarter cycle on
  const SoundClip clip = synth::render(kRate, 1.0, [&](double t) { return h.at(100.0 * t); });
  EXPECT_NEAR(audiotest::amplitudeAt(clip.samples, kRate, 100.0), 0.5, 0.005);
  EXPECT_NEAR(audiotest::amplitudeAt(clip.samples, kRate, 200.0), 0.0, 0.005);
  EXPECT_NEAR(audiotest::amplitudeAt(clip.samples, kRate, 300.0), 0.25, 0.005);
  // At the start of a cycle the fundamental is at 0 and the third at its crest.
  EXPECT_NEAR(h.at(0.0), 0.25f, 1e-5f);
  // The third has turned 3 * 7.25 + 0.25 = 22 whole cycles and adds nothing.
  EXPECT_NEAR(h.at(7.25), 0.5f, 1e-5f) << "the fundamental's crest, the third back at 0";
}

// One pole: a sine at the cutoff comes out 3 dB down, far below it whole, far above it a tenth.
TEST(Synth, TheLowPassFilterBendsAtItsCutoff) {
  // The bounds surround the one-pole gain 1 / sqrt(1 + (frequency / cutoff)^2): 0.995 at a tenth
  // of the cutoff, 0.707 at it, 0.0995 at ten times it.
  struct Case {
    double cutoff, frequency, low, high;
  };
  for (const Case& c : std::vector<Case>{{1000.0, 100.0, 0.98, 1.0},
                                         {1000.0, 1000.0, 0.68, 0.73},
                                         {1000.0, 10000.0, 0.08, 0.13},
                                         {500.0, 500.0, 0.68, 0.73},
                                         {500.0, 5000.0, 0.08, 0.13}}) {
    SCOPED_TRACE("cutoff " + std::to_string(c.cutoff) + " Hz, sine at " + std::to_string(c.frequency) + " Hz");
    // The filter carries its past from sample to sample, so each case starts with a new one.
    synth::LowPass filter(kRate, c.cutoff);
    SoundClip out = synth::render(kRate, 0.6, [&](double t) { return filter.next(synth::sine(c.frequency * t)); });
    // Leaves out the first 0.1 s, while the filter still settles from its start. The remaining
    // half second holds whole cycles of each tested sine.
    const auto settled = audiotest::window(out.samples, kRate, 0.1, 0.5);
    const double gain = audiotest::amplitudeAt(settled, kRate, c.frequency);
    EXPECT_GE(gain, c.low);
    EXPECT_LE(gain, c.high);
  }
}

// The arguments are time, attack and decay in seconds. The rise is linear, 0.005 / 0.01 = 0.5, and
// the fall is timed from the end of the attack: (0.31 - 0.01) / 0.1 = 3 decays, hence exp(-3).
TEST(Synth, APercussiveEnvelopeRisesThenFallsByEEveryDecay) {
  EXPECT_EQ(synth::percussive(-0.1, 0.01, 0.1), 0.0f);
  EXPECT_EQ(synth::percussive(0.0, 0.01, 0.1), 0.0f);
  EXPECT_NEAR(synth::percussive(0.005, 0.01, 0.1), 0.5f, 1e-6f);
  EXPECT_NEAR(synth::percussive(0.01, 0.01, 0.1), 1.0f, 1e-6f);
  EXPECT_NEAR(synth::percussive(0.11, 0.01, 0.1), std::exp(-1.0f), 1e-6f);
  EXPECT_NEAR(synth::percussive(0.31, 0.01, 0.1), std::exp(-3.0f), 1e-6f);
}

TEST(Exponential, FollowsTheTrueValueToTheLastFewBits) {
  EXPECT_EQ(exponential(0.0), 1.0);
  // Within 700 either way the result is a normal double; near -708 it turns subnormal and loses
  // the bits that a relative tolerance counts on.
  for (double x = -700.0; x <= 700.0; x += 0.37) {
    const double want = std::exp(x);
    // The tolerance scales with the value and is under two double epsilons. ASSERT stops at the
    // first miss instead of printing thousands.
    ASSERT_NEAR(exponential(x), want, want * 4e-16) << x;
  }
  for (double x = -1.0; x <= 1.0; x += 0.001) ASSERT_NEAR(exponential(x), std::exp(x), std::exp(x) * 4e-16) << x;
  // Past the range of a double the result must settle at infinity or zero, and NaN must pass
  // through.
  EXPECT_EQ(exponential(800.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(exponential(-800.0), 0.0);
  EXPECT_TRUE(std::isnan(exponential(std::nan(""))));
}

}  // namespace
}  // namespace engine
