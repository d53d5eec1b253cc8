#pragma once
// Measures of a sound as an ear or a meter hears it: frequencies, band energy, levels. For tests
// of the synth, the mixer and the game's sounds, and the hum's bench.
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace audiotest {

inline constexpr double kTau = 6.283185307179586;

// Rising zero crossings a second: the frequency of a wave that crosses zero twice a cycle.
inline double crossingFrequency(std::span<const float> samples, int rate) {
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

// Amplitude of one frequency in the samples (a single bin of a DFT, Hann-windowed): a sine of
// amplitude A at that frequency reads as A.
inline double amplitudeAt(std::span<const float> samples, int rate, double frequency) {
  std::complex<double> sum = 0.0;
  double weight = 0.0;
  const double n = static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(kTau * (static_cast<double>(i) + 0.5) / n);
    sum += w * static_cast<double>(samples[i]) * std::polar(1.0, -kTau * frequency * static_cast<double>(i) / rate);
    weight += w;
  }
  return 2.0 * std::abs(sum) / weight;
}

// Energy in each bin of rate / n Hz of the first n samples, n the largest power of two that fits
// (radix-2 FFT, Hann-windowed unless the samples are exactly one period of a loop). Bin k is
// k * rate / n Hz.
inline std::vector<double> powerSpectrum(std::span<const float> samples, std::size_t& n, bool windowed = true) {
  n = 1;
  while (n * 2 <= samples.size()) n *= 2;
  std::vector<std::complex<double>> x(n);
  for (std::size_t i = 0; i < n; ++i)
    x[i] = samples[i] * (windowed ? 0.5 - 0.5 * std::cos(kTau * static_cast<double>(i) / static_cast<double>(n)) : 1.0);
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const auto turn = std::polar(1.0, -kTau / static_cast<double>(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const auto a = x[start + k], b = x[start + k + length / 2] * w;
        x[start + k] = a + b;
        x[start + k + length / 2] = a - b;
        w *= turn;
      }
    }
  }
  std::vector<double> power(n / 2 + 1);
  for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(x[k]);
  return power;
}

// The share of the sound's energy (leaving out what does not move: the lowest bins) between
// `low` and `high` Hz.
inline double bandShare(std::span<const float> samples, int rate, double low, double high) {
  std::size_t n = 0;
  const std::vector<double> power = powerSpectrum(samples, n);
  double band = 0.0, total = 0.0;
  for (std::size_t k = 2; k < power.size(); ++k) {
    const double f = static_cast<double>(k) * rate / static_cast<double>(n);
    total += power[k];
    if (f >= low && f <= high) band += power[k];
  }
  return total > 0.0 ? band / total : 0.0;
}

// The frequency of the strongest spectral line between `low` and `high` Hz, to a fraction of a bin.
inline double dominantFrequency(std::span<const float> samples, int rate, double low = 20.0, double high = 20000.0) {
  std::size_t n = 0;
  const std::vector<double> power = powerSpectrum(samples, n);
  std::size_t best = 0;
  for (std::size_t k = 1; k + 1 < power.size(); ++k) {
    const double f = static_cast<double>(k) * rate / static_cast<double>(n);
    if (f >= low && f <= high && (best == 0 || power[k] > power[best])) best = k;
  }
  if (best == 0) return 0.0;
  // The peak of a parabola through the bin and its neighbours, in log power.
  const double a = std::log(power[best - 1] + 1e-30), b = std::log(power[best] + 1e-30), c = std::log(power[best + 1] + 1e-30);
  const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
  return (static_cast<double>(best) + shift) * rate / static_cast<double>(n);
}

inline double mean(std::span<const float> samples) {
  double sum = 0.0;
  for (float s : samples) sum += s;
  return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

inline double rms(std::span<const float> samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// `seconds` of samples from `from` seconds on (clamped to the samples there are).
inline std::span<const float> window(std::span<const float> samples, int rate, double from, double seconds) {
  const auto begin = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, from) * rate));
  const auto count = std::min(samples.size() - begin, static_cast<std::size_t>(std::max(0.0, seconds) * rate));
  return samples.subspan(begin, count);
}

// A mono 32-bit float WAV file as the program writes it.
struct Wave {
  int rate = 0;
  int channels = 0;
  int format = 0;
  int bits = 0;
  std::uint32_t bytesPerSecond = 0, bytesPerFrame = 0, factFrames = 0;
  std::vector<float> samples;
};

inline std::optional<Wave> readWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto word = [&bytes](std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  if (word(4, 4) != bytes.size() - 8) return std::nullopt;
  Wave wave;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = word(at + 4, 4);
    if (at + 8 + size > bytes.size()) return std::nullopt;
    if (id == "fmt ") {
      wave.format = static_cast<int>(word(at + 8, 2));
      wave.channels = static_cast<int>(word(at + 10, 2));
      wave.rate = static_cast<int>(word(at + 12, 4));
      wave.bytesPerSecond = word(at + 16, 4);
      wave.bytesPerFrame = word(at + 20, 2);
      wave.bits = static_cast<int>(word(at + 22, 2));
    } else if (id == "fact") {
      wave.factFrames = word(at + 8, 4);
    } else if (id == "data") {
      wave.samples.resize(size / 4);
      for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        const std::uint32_t bits = word(at + 8 + 4 * i, 4);
        std::memcpy(&wave.samples[i], &bits, 4);
      }
    }
    at += 8 + size + (size & 1);
  }
  return wave;
}

}  // namespace audiotest
