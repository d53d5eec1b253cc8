#pragma once
#include <span>
#include <vector>

namespace engine {

// Largest magnitude of any sample.
float peakOf(std::span<const float> samples);

// A mono sound held in memory, samples from -1 to 1.
struct SoundClip {
  int sampleRate = 44100;
  std::vector<float> samples;

  double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
  // Largest magnitude of any sample.
  float peak() const { return peakOf(samples); }
  // Root mean square over the whole clip.
  float rms() const;
};

}  // namespace engine
