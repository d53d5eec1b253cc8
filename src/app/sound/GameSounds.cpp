#include "app/sound/GameSounds.h"

#include <cmath>

#include "platform/audio/Synth.h"
#include "platform/math/Exponential.h"

namespace app {

namespace s = engine::synth;

namespace {

constexpr float kPeak = 0.7f;
constexpr double kLn2 = 0.6931471805599453;  // every one-shot; the mixer's limiter handles several at once

engine::SoundClip finished(engine::SoundClip clip, float peak = kPeak) {
  s::fadeOut(clip, 0.01);
  s::normalise(clip, peak);
  return clip;
}

// The engine: a buzz of 40 harmonics of 60 Hz, lifted around 1 kHz where a phone's small
// speaker plays (the fundamental alone would barely be heard there), under a 16 Hz firing throb.
// Every part makes whole cycles in the half second, so the loop has no seam. The harmonics start
// at Schroeder's phases, which spread each cycle's energy evenly: a low peak for the loudness.
engine::SoundClip engineLoop(int rate) {
  constexpr double kFundamental = 60.0;
  constexpr int kHarmonics = 40;
  std::vector<s::Harmonics::Partial> partials;
  double energy = 0.0;
  for (int h = 1; h <= kHarmonics; ++h) {
    const double fromCentre = (h * kFundamental - 1000.0) / 600.0;
    const double lift = 1.0 + 4.0 * engine::exponential(-fromCentre * fromCentre);
    const double falloff = std::sqrt(h) * std::sqrt(std::sqrt(h));  // h^0.75, the same bits everywhere
    partials.push_back({static_cast<float>(lift / falloff), 0.0});
    energy += partials.back().amplitude * partials.back().amplitude;
  }
  for (int h = 2; h <= kHarmonics; ++h) {
    double phase = 0.0;
    for (int l = 1; l < h; ++l) phase -= (h - l) * partials[l - 1].amplitude * partials[l - 1].amplitude / energy;
    partials[h - 1].phase = phase;
  }
  const s::Harmonics buzz(partials);
  auto clip = s::render(rate, 0.5, [&](double t) { return buzz.at(kFundamental * t) * (0.75f + 0.25f * s::sine(16.0 * t)); });
  s::normalise(clip, 0.5f);
  return clip;
}

// A bright knock: two high partials over a click of noise.
engine::SoundClip knock(int rate, double sweep) {
  s::Noise noise(11);
  double phase = 0.0;
  return finished(s::render(rate, 0.22, [&](double t) {
    const double f = 880.0 * engine::exponential(kLn2 * sweep * t / 0.22);
    phase += f / rate;
    const float tone = s::sine(phase) + 0.5f * s::sine(1.5 * phase);
    const float click = noise.next() * s::percussive(t, 0.001, 0.008);
    return tone * s::percussive(t, 0.002, sweep > 0.0 ? 0.09 : 0.05) + click;
  }));
}

// A dull crunch: low-passed noise over a falling thump.
engine::SoundClip crunch(int rate) {
  s::Noise noise(23);
  s::LowPass dull(rate, 500.0);
  double phase = 0.0;
  return finished(s::render(rate, 0.4, [&](double t) {
    phase += (110.0 - 60.0 * t / 0.4) / rate;
    const float thump = s::sine(phase) * s::percussive(t, 0.003, 0.12);
    const float grit = dull.next(noise.next()) * 3.0f * s::percussive(t, 0.002, 0.09);
    return thump + grit;
  }));
}

// Two tones swapping, as the chase car's lights do.
engine::SoundClip siren(int rate) {
  double phase = 0.0;
  return finished(s::render(rate, 0.36,
                            [&](double t) {
                              phase += (std::fmod(t, 0.18) < 0.09 ? 720.0 : 960.0) / rate;
                              return s::square(phase) * 0.5f * (1.0f - static_cast<float>(t / 0.36));
                            }),
                  0.45f);
}

engine::SoundClip tick(int rate) {
  return finished(s::render(rate, 0.05, [](double t) { return s::square(1000.0 * t) * s::percussive(t, 0.001, 0.012); }), 0.5f);
}

// Notes one after the other, each with its own decay.
engine::SoundClip notes(int rate, std::initializer_list<double> frequencies, double step, float (*wave)(double), double decay) {
  const double length = step * static_cast<double>(frequencies.size()) + decay * 3.0;
  return finished(s::render(rate, length, [&](double t) {
    float sum = 0.0f;
    double start = 0.0;
    for (double f : frequencies) {
      if (t >= start) sum += wave(f * (t - start)) * s::percussive(t - start, 0.004, decay);
      start += step;
    }
    return sum;
  }));
}

float softSaw(double cycles) { return 0.7f * s::triangle(cycles) + 0.3f * s::saw(cycles); }

}  // namespace

const char* gameSoundName(GameSound sound) {
  switch (sound) {
    case GameSound::Engine: return "engine";
    case GameSound::Knock: return "knock";
    case GameSound::ComboKnock: return "combo";
    case GameSound::Crunch: return "crunch";
    case GameSound::Siren: return "siren";
    case GameSound::Tick: return "tick";
    case GameSound::LevelUp: return "level-up";
    case GameSound::TimeUp: return "time-up";
    case GameSound::NewBest: return "new-best";
  }
  return "?";
}

engine::SoundClip makeGameSound(GameSound sound, int rate) {
  switch (sound) {
    case GameSound::Engine: return engineLoop(rate);
    case GameSound::Knock: return knock(rate, 0.0);
    case GameSound::ComboKnock: return knock(rate, 1.0);  // up an octave over its length
    case GameSound::Crunch: return crunch(rate);
    case GameSound::Siren: return siren(rate);
    case GameSound::Tick: return tick(rate);
    case GameSound::LevelUp: return notes(rate, {523.25, 659.25, 783.99, 1046.5}, 0.08, s::triangle, 0.12);
    case GameSound::TimeUp: return notes(rate, {392.0, 329.63, 261.63}, 0.22, softSaw, 0.2);
    case GameSound::NewBest:
      return notes(rate, {523.25, 783.99, 1046.5, 1318.5, 1568.0}, 0.1, s::triangle, 0.18);  // a rising fanfare
  }
  return {};
}

std::vector<engine::SoundClip> makeGameSounds(int rate) {
  std::vector<engine::SoundClip> clips;
  clips.reserve(kGameSoundCount);
  for (int s = 0; s < kGameSoundCount; ++s) clips.push_back(makeGameSound(static_cast<GameSound>(s), rate));
  return clips;
}

}  // namespace app
