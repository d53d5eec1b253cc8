/*
 * Builds mono clips by calculation and measures or reshapes their samples. A signal function
 * passed to render is called once a sample, in time order, and can combine the oscillators,
 * envelope, noise and filter here. Noise and LowPass carry state from one call to the next, so
 * their output depends on the order of calls. The finished clip can then be scaled and faded in
 * place.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Exponential.h"
#include "platform/math/Trig.h"

namespace engine {

float peakOf(std::span<const float> samples) {
  float p = 0.0f;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

float SoundClip::rms() const {
  if (samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

namespace synth {
namespace {
constexpr double kTau = 6.283185307179586;
// Floor, unlike truncation, keeps negative phases in step: -0.25 cycles becomes 0.75.
double fraction(double cycles) { return cycles - std::floor(cycles); }
}  // namespace

SoundClip render(int sampleRate, double seconds, const std::function<float(double)>& signal) {
  SoundClip clip;
  clip.sampleRate = sampleRate;
  // A part sample is dropped, and a negative length gives an empty clip.
  const auto count = static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate);
  clip.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) clip.samples[i] = signal(static_cast<double>(i) / sampleRate);
  return clip;
}

// The engine's own sine of the phase within its cycle: the same bits in every build.
float sine(double cycles) { return engine::sine(static_cast<float>(kTau * fraction(cycles))); }
float square(double cycles, double duty) { return fraction(cycles) < duty ? 1.0f : -1.0f; }
float saw(double cycles) { return static_cast<float>(2.0 * fraction(cycles) - 1.0); }
float triangle(double cycles) { return static_cast<float>(1.0 - 4.0 * std::fabs(fraction(cycles) - 0.5)); }

Harmonics::Harmonics(const std::vector<Partial>& partials) {
  terms_.reserve(partials.size());
  for (const Partial& p : partials)
    terms_.push_back({p.amplitude, static_cast<double>(sine(p.phase)), static_cast<double>(sine(p.phase + 0.25))});
}

float Harmonics::at(double cycles) const {
  const double s1 = sine(cycles), c1 = sine(cycles + 0.25);
  double s = s1, c = c1, sum = 0.0;
  // A partial's place in the list is its harmonic number, so a harmonic to be left out still needs
  // an entry of amplitude 0.
  for (const Term& t : terms_) {
    sum += t.amplitude * (s * t.cosPhase + c * t.sinPhase);  // sin(h x + phase)
    // Held in next because the line for c still needs the old s. At 0.125 cycles s and c start
    // near 0.707 and turn to 1 and 0, the second harmonic's pair.
    const double next = s * c1 + c * s1;                     // one more fundamental's turn
    c = c * c1 - s * s1;
    s = next;
  }
  return static_cast<float>(sum);
}

float percussive(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  // With an attack of 0 this branch is never taken, so nothing divides by it.
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(exponential(-(t - attack) / decay));
}

float Noise::next() {
  // xorshift32: tiny, and the same bits everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// A cutoff of 1000 Hz at 44100 Hz gives about 0.133, the share of the remaining distance to the
// input covered each sample.
LowPass::LowPass(int sampleRate, double cutoff)
    : coefficient_(static_cast<float>(1.0 - exponential(-kTau * cutoff / sampleRate))) {}

float LowPass::next(float in) {
  state_ += coefficient_ * (in - state_);
  return state_;
}

void normalise(SoundClip& clip, float target) {
  const float p = clip.peak();
  if (p <= 0.0f) return;
  const float gain = target / p;
  for (float& s : clip.samples) s *= gain;
}

void fadeOut(SoundClip& clip, double seconds) {
  // A fade longer than the clip covers all of it. With n = 4 the factors are 1, 0.75, 0.5 and
  // 0.25.
  const auto n = std::min(clip.samples.size(), static_cast<std::size_t>(std::max(0.0, seconds) * clip.sampleRate));
  const std::size_t start = clip.samples.size() - n;
  for (std::size_t i = 0; i < n; ++i) clip.samples[start + i] *= static_cast<float>(n - i) / static_cast<float>(n);
}

}  // namespace synth
}  // namespace engine
