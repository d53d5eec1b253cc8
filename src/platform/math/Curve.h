#pragma once
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// A keyframed float curve: cubic Hermite between keys, the first or last value outside them.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);
  static Curve linear(float t0, float v0, float t1, float v1);

  // Inline: every tween reads its curve every frame.
  float evaluate(float t) const;
  // The same value; `segment` remembers which part of the curve the last reading fell in, so that
  // a reader whose time moves a little each frame finds it without a search. Any number will do
  // as a start (and after the curve changes).
  float evaluate(float t, std::uint32_t& segment) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  // The cubic between two keys in powers of s = (t - start) / length, worked out once: curves are
  // read every frame by every tween.
  // 32 bytes, so that a segment's number is found by a shift.
  struct alignas(32) Segment {
    float start, length;
    float a, b, c, d;  // value = ((a s + b) s + c) s + d
    // The next key's time; -infinity in every segment of a curve with a key time that is not a
    // number, where no segment is sure to be the one a search finds.
    float end;
  };
  const Segment* segmentHolding(float t) const;
  float valueIn(const Segment& seg, float t) const {
    const float s = (t - seg.start) / seg.length;
    return ((seg.a * s + seg.b) * s + seg.c) * s + seg.d;
  }

  std::vector<CurveKey> keys_;     // sorted by time
  std::vector<Segment> segments_;  // one between each pair of neighbouring keys
  // The ends, beside the object so that times outside the keys touch neither list. No keys read
  // as a value of 0 for every time.
  float firstTime_ = std::numeric_limits<float>::infinity();
  float firstValue_ = 0.0f;
  float lastTime_ = std::numeric_limits<float>::infinity();
  float lastValue_ = 0.0f;
};

inline float Curve::evaluate(float t) const {
  // Also takes a time that is not a number, which no segment holds.
  if (!(t > firstTime_)) return firstValue_;
  if (t >= lastTime_) return lastValue_;
  // Here the first key's time < t < the last key's: the segment ending at the first later key
  // holds t, and it is never empty. Two or three keys (the common eases) need no search.
  const Segment* seg = segments_.data();
  const std::size_t count = segments_.size();
  if (count == 2) seg += !(t < seg[1].start);
  else if (count > 2) seg = segmentHolding(t);
  return valueIn(*seg, t);
}

inline float Curve::evaluate(float t, std::uint32_t& segment) const {
  if (!(t > firstTime_)) return firstValue_;
  if (t >= lastTime_) return lastValue_;
  const Segment* segs = segments_.data();
  const std::uint32_t i = segment;
  // Key times in order: exactly one segment has start <= t < end for a time inside the keys.
  if (i < segments_.size() && segs[i].start <= t && t < segs[i].end) return valueIn(segs[i], t);
  const Segment* seg = segmentHolding(t);
  segment = static_cast<std::uint32_t>(seg - segs);
  return valueIn(*seg, t);
}

}  // namespace engine
