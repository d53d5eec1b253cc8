#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  if (keys_.size() < 2) return;
  segments_.reserve(keys_.size() - 1);
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const CurveKey& k0 = keys_[i - 1];
    const CurveKey& k1 = keys_[i];
    const float dt = k1.time - k0.time;
    Segment seg{k0.time, dt, 0.0f, 0.0f, 0.0f, k0.value};
    // An infinite tangent on either side is a stepped key: the segment holds its first value.
    if (std::isfinite(k0.outTangent) && std::isfinite(k1.inTangent)) {
      // Hermite h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1, gathered by powers of s.
      const float m0 = dt * k0.outTangent, m1 = dt * k1.inTangent;
      seg.a = 2.0f * (k0.value - k1.value) + m0 + m1;
      seg.b = 3.0f * (k1.value - k0.value) - 2.0f * m0 - m1;
      seg.c = m0;
    }
    segments_.push_back(seg);
  }
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::evaluate(float t) const {
  const std::size_t n = keys_.size();
  if (n == 0) return 0.0f;
  const CurveKey* keys = keys_.data();
  // Also takes a time that is not a number, which no segment holds.
  if (!(t > keys[0].time)) return keys[0].value;
  if (t >= keys[n - 1].time) return keys[n - 1].value;
  // Here keys[0].time < t < keys[n - 1].time: the segment ending at the first later key holds t,
  // and it is never empty. Two keys (the common ease) need no search; a binary search keeps long
  // curves cheap too.
  std::size_t i = 0;
  if (n > 2) {
    const CurveKey* later = std::upper_bound(keys + 1, keys + n - 1, t, [](float v, const CurveKey& k) { return v < k.time; });
    i = static_cast<std::size_t>(later - keys) - 1;
  }
  const Segment& seg = segments_[i];
  const float s = (t - seg.start) / seg.length;
  return ((seg.a * s + seg.b) * s + seg.c) * s + seg.d;
}

}  // namespace engine
