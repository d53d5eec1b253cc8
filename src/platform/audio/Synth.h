#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace engine {

// Building blocks for sounds made by the program itself, so no sample files ship. Every
// generator is deterministic: the same call gives the same samples on every build.
namespace synth {

// Renders `seconds` of a signal given as a function of time in seconds.
SoundClip render(int sampleRate, double seconds, const std::function<float(double)>& signal);

// Oscillators of phase in cycles (1 cycle = one period).
float sine(double cycles);
float square(double cycles, double duty = 0.5);
float saw(double cycles);
float triangle(double cycles);

// A sum of harmonics of one fundamental, the first partial being the fundamental itself. Worked
// out by turning one sine and cosine pair, so a sum of many partials costs little.
class Harmonics {
 public:
  struct Partial {
    float amplitude = 0.0f;
    double phase = 0.0;  // in cycles, at the start of the fundamental's cycle
  };
  explicit Harmonics(const std::vector<Partial>& partials);
  // The sum at this phase of the fundamental, in cycles.
  float at(double cycles) const;

 private:
  struct Term {
    double amplitude, sinPhase, cosPhase;
  };
  std::vector<Term> terms_;
};

// Attack-then-exponential-decay envelope: 0 at t = 0, 1 at `attack`, falling by e every `decay` seconds.
float percussive(double t, double attack, double decay);

// White noise from a small fixed-seed generator.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float next();

 private:
  std::uint32_t state_;
};

// One-pole low-pass filter; `cutoff` in Hz.
class LowPass {
 public:
  LowPass(int sampleRate, double cutoff);
  float next(float in);

 private:
  float coefficient_;
  float state_ = 0.0f;
};

// Scales the clip so its peak is `target` (a silent clip stays silent).
void normalise(SoundClip& clip, float target);
// Fades the last `seconds` linearly to 0, so a clip never ends in a click.
void fadeOut(SoundClip& clip, double seconds);

}  // namespace synth
}  // namespace engine
