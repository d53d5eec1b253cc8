#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMasterGain = 0.8f;
// Gains and pitches of a loop glide towards their targets over about 40 ms, so no zipper noise.
constexpr float kGlidePerSample = 1.0f / 1800.0f;

// Loud mixes bend softly above the knee towards a ceiling 3 dB below full scale instead of
// clipping; one sound at its usual peak passes untouched. Basic arithmetic only, so every build
// mixes the same bits.
float limit(float x) {
  const float a = std::fabs(x);
  if (a <= Mixer::kKnee) return x;
  const float over = (a - Mixer::kKnee) / (Mixer::kCeiling - Mixer::kKnee);
  return std::copysign(Mixer::kKnee + (Mixer::kCeiling - Mixer::kKnee) * over / (1.0f + over), x);
}

// Stops exactly at the target, so a settled value does not jitter around it.
float glide(float value, float target, float amount) {
  if (value < target) return std::min(target, value + amount);
  return std::max(target, value - amount);
}
}  // namespace

int Mixer::addClip(SoundClip clip) {
  clips_.push_back(std::move(clip));
  makers_.emplace_back();
  return static_cast<int>(clips_.size()) - 1;
}

int Mixer::addClip(std::function<SoundClip()> make) {
  const int clip = addClip(SoundClip{});
  makers_.back() = std::move(make);
  return clip;
}

void Mixer::make(int clip) {
  if (clip < 0 || clip >= static_cast<int>(makers_.size()) || !makers_[clip]) return;
  clips_[clip] = makers_[clip]();  // the audio thread reads it only after a command that plays it
  makers_[clip] = nullptr;
}

void Mixer::makeOrHold(int clip) {
  if (holding_) held_.push_back(clip);
  else make(clip);
}

void Mixer::makeHeldClips() {
  holding_ = false;
  for (const int clip : held_) make(clip);
  held_.clear();
}

bool Mixer::makeNextClip() {
  const auto pending = std::find_if(makers_.begin(), makers_.end(), [](const auto& m) { return static_cast<bool>(m); });
  if (pending == makers_.end()) return false;
  make(static_cast<int>(pending - makers_.begin()));
  return true;
}

void Mixer::play(int clip, float gain, float pitch) {
  // Dropped here, not when the audio thread comes to it: a knock asked while muted stays unheard
  // even when the sound is switched back on before the audio thread runs.
  if (muted()) return;
  makeOrHold(clip);
  push({Command::Kind::Play, clip, gain, pitch});
}
void Mixer::setLoop(int clip, float gain, float pitch) {
  makeOrHold(clip);
  push({Command::Kind::Loop, clip, gain, pitch});
}

void Mixer::push(const Command& c) {
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  // The counters run on without being reset, and unsigned subtraction stays right when they wrap:
  // head 2 and tail 4294967294 give 4 pending. The acquire pairs with the release in drain, so a
  // slot is reused only after it has been read.
  if (head - tail_.load(std::memory_order_acquire) >= kRing) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  ring_[head % kRing] = c;
  // Published after the slot is written, so drain never sees a half-filled command.
  head_.store(head + 1, std::memory_order_release);
}

void Mixer::drain() {
  std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  const std::uint32_t head = head_.load(std::memory_order_acquire);
  for (; tail != head; ++tail) start(ring_[tail % kRing]);
  tail_.store(tail, std::memory_order_release);
}

void Mixer::start(const Command& c) {
  if (c.clip < 0 || c.clip >= static_cast<int>(clips_.size()) || clips_[c.clip].samples.empty()) return;
  if (c.kind == Command::Kind::Loop) {
    Loop* slot = nullptr;
    for (Loop& l : loops_) {
      if (l.clip == c.clip) slot = &l;
    }
    if (!slot) {
      for (Loop& l : loops_) {
        if (l.clip < 0 && !slot) slot = &l;
      }
      if (!slot) return;
      *slot = Loop{c.clip, 0.0, 0.0f, c.gain, c.pitch, c.pitch};
    }
    slot->targetGain = c.gain;
    slot->targetPitch = c.pitch;
    return;
  }
  // A free voice, else the one furthest through its clip.
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (v.clip < 0) {
      slot = &v;
      break;
    }
    if (v.position > slot->position) slot = &v;
  }
  *slot = Voice{c.clip, 0.0, c.gain, c.pitch};
}

float Mixer::sampleAt(const SoundClip& clip, double position) const {
  const auto n = clip.samples.size();
  const auto i = static_cast<std::size_t>(position);
  const float frac = static_cast<float>(position - static_cast<double>(i));
  // The wrap joins a loop's end to its start: at position 9.25 of 10 samples the result is three
  // quarters of sample 9 and a quarter of sample 0.
  const float a = clip.samples[i % n];
  const float b = clip.samples[(i + 1) % n];
  return a + (b - a) * frac;
}

void Mixer::render(float* out, int frames, int channels) {
  drain();
  const bool silent = muted();
  const double rate = outputRate_ > 0 ? outputRate_ : 44100;
  for (int f = 0; f < frames; ++f) {
    float mix = 0.0f;
    for (Voice& v : voices_) {
      if (v.clip < 0) continue;
      const SoundClip& clip = clips_[v.clip];
      // Ends the voice once no following sample is left to blend with, so a one-shot never wraps
      // to its start.
      if (v.position + 1.0 >= static_cast<double>(clip.samples.size())) {
        v.clip = -1;
        continue;
      }
      mix += sampleAt(clip, v.position) * v.gain;
      // A 22050 Hz clip at pitch 1 moves half a sample per frame on a 44100 Hz output.
      v.position += v.pitch * clip.sampleRate / rate;
    }
    for (Loop& l : loops_) {
      if (l.clip < 0) continue;
      const SoundClip& clip = clips_[l.clip];
      l.gain = glide(l.gain, l.targetGain, kGlidePerSample);
      l.pitch = glide(l.pitch, l.targetPitch, kGlidePerSample);
      mix += sampleAt(clip, l.position) * l.gain;
      l.position = std::fmod(l.position + l.pitch * clip.sampleRate / rate, static_cast<double>(clip.samples.size()));
    }
    // Muting replaces only the output; positions and glides still advance.
    const float value = silent ? 0.0f : limit(mix * kMasterGain);
    for (int c = 0; c < channels; ++c) out[f * channels + c] = value;
  }
}

}  // namespace engine
