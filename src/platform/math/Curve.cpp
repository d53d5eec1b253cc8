#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  if (keys_.empty()) return;
  firstTime_ = keys_.front().time;
  firstValue_ = keys_.front().value;
  lastTime_ = keys_.back().time;
  lastValue_ = keys_.back().value;
  if (keys_.size() < 2) return;
  segments_.reserve(keys_.size() - 1);
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const CurveKey& k0 = keys_[i - 1];
    const CurveKey& k1 = keys_[i];
    const float dt = k1.time - k0.time;
    Segment seg{k0.time, dt, 0.0f, 0.0f, 0.0f, k0.value, k1.time};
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
  if (std::any_of(keys_.begin(), keys_.end(), [](const CurveKey& k) { return std::isnan(k.time); })) {
    for (Segment& seg : segments_) seg.end = -std::numeric_limits<float>::infinity();
  }
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// A binary search over the starts of all segments but the first (the inner keys' times), so long
// curves stay cheap too.
const Curve::Segment* Curve::segmentHolding(float t) const {
  const Segment* segs = segments_.data();
  const Segment* later =
      std::upper_bound(segs + 1, segs + segments_.size(), t, [](float v, const Segment& s) { return v < s.start; });
  return later - 1;
}

}  // namespace engine
