#include "platform/path/Spline.h"

#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Points closer than this are one point: a zero-length piece has no direction.
constexpr float kMergeDistance = 1e-5f;
// cos(3 degrees): the most a table interval may turn.
constexpr float kSplitTurnCos = 0.99862953f;

// Arc length of a segment between two parameters (five-point Gauss-Legendre on the speed).
double arcLength(const CubicSegment& s, float u0, float u1) {
  static constexpr double kNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640};
  static constexpr double kWeights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                         0.2369268850561891};
  const double mid = 0.5 * (double(u0) + double(u1));
  const double half = 0.5 * (double(u1) - double(u0));
  double sum = 0.0;
  for (int k = 0; k < 5; ++k) {
    sum += kWeights[k] * glm::length(s.derivative(float(mid + half * kNodes[k])));
  }
  return sum * half;
}

// du/ds at a parameter, kept within the bound that keeps the interpolated parameter monotonic.
float slopeAt(const CubicSegment& s, float u, float maxSlope) {
  const float speed = glm::length(s.derivative(u));
  return speed > 0.0f ? std::min(1.0f / speed, maxSlope) : maxSlope;
}

// Parameter offset at fraction x of an interval spanning du, as a cubic Hermite with the given
// end tangents (du/dx).
[[gnu::always_inline]] inline float hermiteParameter(float x, float du, float tangent0, float tangent1) {
  const float x2 = x * x;
  const float x3 = x2 * x;
  const float v = (x3 - 2.0f * x2 + x) * tangent0 + (3.0f * x2 - 2.0f * x3) * du + (x3 - x2) * tangent1;
  return std::clamp(v, 0.0f, du);
}

// Normalises a blend of two nearby unit quaternions. Its length is then within a hair of 1, where
// one Newton step for 1/sqrt is exact to float precision and far cheaper than a square root.
[[gnu::always_inline]] inline Quat normalizeBlend(const Quat& q) {
  const float n = glm::dot(q, q);
  if (n > 0.99f && n < 1.01f) return q * (1.5f - 0.5f * n);
  return glm::normalize(q);
}

// World up made square to the direction. Where the path runs steeper than about 72 degrees the
// previous up is carried instead: square to an almost vertical direction, world up would flip
// over as soon as the curve leans a little past vertical.
Vec3 upFor(const Vec3& direction, const Vec3& previousUp) {
  if (std::fabs(glm::dot(kUp, direction)) < 0.95f) return glm::normalize(kUp - direction * glm::dot(kUp, direction));
  const Vec3 carried = previousUp - direction * glm::dot(previousUp, direction);
  const Vec3 up = normalizedOrZero(carried);
  if (up != Vec3(0.0f)) return up;
  return normalizedOrZero(kForward - direction * glm::dot(kForward, direction));
}

}  // namespace

void Spline::build(std::span<const Vec3> points, bool closed, int samplesPerSegment) {
  closed_ = false;
  length_ = 0.0f;
  single_ = Vec3(0.0f);
  segments_.clear();
  distances_.clear();
  intervals_.clear();
  ups_.clear();
  rotations_.clear();
  positions_.clear();
  pointDistances_.assign(points.size(), 0.0f);
  if (points.empty()) return;

  std::vector<Vec3> kept;
  std::vector<std::size_t> keptIndex(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept.empty() || glm::length(points[i] - kept.back()) > kMergeDistance) kept.push_back(points[i]);
    keptIndex[i] = kept.size() - 1;
  }
  if (closed && kept.size() > 2 && glm::length(kept.back() - kept.front()) <= kMergeDistance) {
    kept.pop_back();
    for (auto& k : keptIndex) {
      if (k == kept.size()) k = 0;
    }
  }
  single_ = kept.front();
  if (kept.size() < 2) return;
  closed_ = closed;

  const auto n = static_cast<long>(kept.size());
  auto at = [&](long i) -> Vec3 {
    if (closed_) return kept[static_cast<std::size_t>(((i % n) + n) % n)];
    // Open ends continue straight: mirror the neighbour through the end point.
    if (i < 0) return 2.0f * kept[0] - kept[1];
    if (i >= n) return 2.0f * kept[n - 1] - kept[n - 2];
    return kept[static_cast<std::size_t>(i)];
  };
  const long segmentCount = closed_ ? n : n - 1;
  segments_.reserve(static_cast<std::size_t>(segmentCount));
  for (long k = 0; k < segmentCount; ++k) segments_.push_back(centripetalSegment(at(k - 1), at(k), at(k + 1), at(k + 2)));

  const auto perSegment = static_cast<std::uint32_t>(std::max(1, samplesPerSegment));
  std::vector<std::size_t> segmentStart;
  double total = 0.0;
  for (std::uint32_t seg = 0; seg < segments_.size(); ++seg) {
    segmentStart.push_back(intervals_.size());
    for (std::uint32_t j = 0; j < perSegment; ++j) {
      appendIntervals(seg, float(j) / float(perSegment), j + 1 == perSegment ? 1.0f : float(j + 1) / float(perSegment), 0, total);
    }
  }
  const std::size_t m = intervals_.size();
  distances_.push_back(float(total));
  positions_.push_back(closed_ ? kept.front() : segments_.back().position(1.0f));
  length_ = float(total);

  ups_.resize(m + 1);
  rotations_.resize(m + 1);
  Vec3 previousUp = kUp;
  for (std::size_t i = 0; i <= m; ++i) {
    const bool end = i == m;
    const CubicSegment& s = segments_[end ? segments_.size() - 1 : intervals_[i].segment];
    Vec3 direction = normalizedOrZero(s.derivative(end ? 1.0f : intervals_[i].u0));
    if (direction == Vec3(0.0f)) {
      direction = normalizedOrZero(end ? positions_[m] - positions_[m - 1] : positions_[i + 1] - positions_[i]);
    }
    ups_[i] = upFor(direction, previousUp);
    previousUp = ups_[i];
    rotations_[i] = lookRotation(direction, ups_[i]);
    if (i > 0 && glm::dot(rotations_[i], rotations_[i - 1]) < 0.0f) rotations_[i] = -rotations_[i];
  }

  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t k = keptIndex[i];
    pointDistances_[i] = k < segmentStart.size() ? distances_[segmentStart[k]] : length_;
  }
}

void Spline::appendIntervals(std::uint32_t segment, float u0, float u1, int depth, double& total) {
  // Deepest split: 2^-8 of a table step is far below what a frame's travel can show.
  constexpr int kMaxDepth = 8;
  const CubicSegment& s = segments_[segment];
  const double h = arcLength(s, u0, u1);
  const float du = u1 - u0;
  const float maxSlope = h > 0.0 ? float(3.0 * du / h) : 0.0f;
  const float slope0 = slopeAt(s, u0, maxSlope);
  const float slope1 = slopeAt(s, u1, maxSlope);
  if (depth < kMaxDepth && h > 1e-6) {
    // In tight turns the speed along the curve changes quickly, so the interpolated parameter
    // drifts, and blended rotations cut the corner. Split where the parameter halfway is off by
    // more than 0.1 % of the interval, or where the direction turns by more than 3 degrees.
    const float um = 0.5f * (u0 + u1);
    const double hm = arcLength(s, u0, um);
    const float v = hermiteParameter(float(hm / h), du, float(h) * slope0, float(h) * slope1);
    const double error = std::fabs(double(u0 + v) - double(um)) * glm::length(s.derivative(um));
    const float turn = glm::dot(normalizedOrZero(s.derivative(u0)), normalizedOrZero(s.derivative(u1)));
    if (error > 1e-3 * h || turn < kSplitTurnCos) {
      appendIntervals(segment, u0, um, depth + 1, total);
      appendIntervals(segment, um, u1, depth + 1, total);
      return;
    }
  }
  distances_.push_back(float(total));
  positions_.push_back(s.position(u0));
  const float length = float(h);
  intervals_.push_back(Interval{segment, u0, du, length * slope0, length * slope1, length > 0.0f ? 1.0f / length : 0.0f});
  total += h;
}

float Spline::wrapOnce(float distance) const {
  if (length_ <= 0.0f || !std::isfinite(distance)) return 0.0f;
  float d = std::fmod(distance, length_);
  if (d < 0.0f) d += length_;
  return d >= length_ ? 0.0f : d;
}

float Spline::clampDistance(float distance) const {
  if (length_ <= 0.0f || std::isnan(distance)) return 0.0f;
  return std::clamp(distance, 0.0f, length_);
}

float Spline::fractionAtDistance(float distance) const { return length_ > 0.0f ? wrapDistance(distance) / length_ : 0.0f; }

float Spline::distanceAtFraction(float fraction) const {
  if (closed_) return wrapDistance(fraction * length_);
  return clamp01(fraction) * length_;
}

float Spline::lengthBetween(float fromFraction, float toFraction) const {
  const float from = clamp01(fromFraction);
  const float to = clamp01(toFraction);
  if (!closed_) return std::fabs(to - from) * length_;
  return (to >= from ? to - from : 1.0f - from + to) * length_;
}

float Spline::distanceAtControlPoint(std::size_t index) const {
  if (index >= pointDistances_.size()) {
    throw std::out_of_range("path control point " + std::to_string(index) + " of " + std::to_string(pointDistances_.size()));
  }
  return pointDistances_[index];
}

float Spline::nearestDistance(const Vec3& point) const {
  if (intervals_.empty()) return 0.0f;
  std::size_t best = 0;
  float bestSq = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    const Vec3 d = positions_[i] - point;
    const float sq = glm::dot(d, d);
    if (sq < bestSq) bestSq = sq, best = i;
  }
  // Refine on the chords either side of the nearest sample; on a closed curve the first sample
  // is also the last.
  const std::size_t last = positions_.size() - 1;
  float result = distances_[best];
  const std::size_t before = best > 0 ? best - 1 : closed_ ? last - 1 : last;
  for (std::size_t i : {before, best}) {
    if (i >= last) continue;
    const Vec3 chord = positions_[i + 1] - positions_[i];
    const float chordSq = glm::dot(chord, chord);
    if (chordSq <= 0.0f) continue;
    const float t = clamp01(glm::dot(point - positions_[i], chord) / chordSq);
    const Vec3 d = positions_[i] + chord * t - point;
    const float sq = glm::dot(d, d);
    if (sq < bestSq) {
      bestSq = sq;
      result = distances_[i] + t * (distances_[i + 1] - distances_[i]);
    }
  }
  // A few Newton steps on the curve itself take it from the chord onto the curve.
  for (int k = 0; k < 4; ++k) {
    const PathSample p = sampleAtDistance(result);
    const float step = glm::dot(point - p.position, p.direction);
    result = wrapDistance(result + step);
    if (std::fabs(step) < 1e-5f) break;
  }
  return result;
}

std::uint32_t Spline::findInterval(float distance) const {
  // Upper bound over the inner sample distances, without branches to mispredict: the interval
  // index is the number of inner samples at or before the distance.
  const float* first = distances_.data() + 1;
  std::size_t n = intervals_.size() - 1;
  if (n == 0) return 0;
  const float* base = first;
  while (n > 1) {
    const std::size_t half = n / 2;
    base = base[half] <= distance ? base + half : base;
    n -= half;
  }
  return static_cast<std::uint32_t>((base - first) + (*base <= distance ? 1 : 0));
}

PathSample Spline::sampleAtDistance(float distance) const {
  if (intervals_.empty()) return PathSample{single_, kForward, kUp};
  const float d = wrapDistance(distance);
  return evaluate(findInterval(d), d);
}

std::uint32_t Spline::findInterval(float d, std::uint32_t hint) const {
  const auto m = static_cast<std::uint32_t>(intervals_.size());
  if (hint >= m) return findInterval(d);
  // A follower moves a little each frame: gallop from its last interval towards the distance,
  // then search only the bracket found (logarithmic in how far it moved).
  std::uint32_t lo = hint;
  std::uint32_t hi = hint;
  if (d >= distances_[hint + 1]) {
    for (std::uint32_t step = 1; hi < m - 1 && d >= distances_[hi + 1]; step *= 2) {
      lo = hi;
      hi = std::min(hi + step, m - 1);
    }
  } else if (d < distances_[hint]) {
    for (std::uint32_t step = 1; lo > 0 && d < distances_[lo]; step *= 2) {
      hi = lo;
      lo = lo > step ? lo - step : 0;
    }
  }
  if (lo == hi) return hint;
  const auto first = distances_.begin() + 1;
  return static_cast<std::uint32_t>(std::upper_bound(first + lo, first + hi, d) - first);
}

[[gnu::always_inline]] inline float Spline::parameterAt(std::uint32_t index, float distance, float& along) const {
  const Interval& iv = intervals_[index];
  along = clamp01((distance - distances_[index]) * iv.inverseLength);
  return iv.u0 + hermiteParameter(along, iv.du, iv.tangent0, iv.tangent1);
}

PathSample Spline::sampleAtDistance(float distance, std::uint32_t& hint) const {
  if (intervals_.empty()) return PathSample{single_, kForward, kUp};
  const float d = wrapDistance(distance);
  hint = findInterval(d, hint);
  return evaluate(hint, d);
}

PathPose Spline::poseAtDistance(float distance, std::uint32_t& hint) const {
  if (intervals_.empty()) return PathPose{single_, identityRotation()};
  const float d = wrapDistance(distance);
  hint = findInterval(d, hint);
  float along = 0.0f;
  const float u = parameterAt(hint, d, along);
  const Quat& a = rotations_[hint];
  const Quat& b = rotations_[hint + 1];
  return PathPose{segments_[intervals_[hint].segment].position(u), normalizeBlend(a + (b - a) * along)};
}

PathSample Spline::evaluate(std::uint32_t index, float distance) const {
  float x = 0.0f;
  const float u = parameterAt(index, distance, x);
  const CubicSegment& s = segments_[intervals_[index].segment];
  PathSample out;
  out.position = s.position(u);
  out.direction = normalizedOrZero(s.derivative(u));
  if (out.direction == Vec3(0.0f)) out.direction = normalizedOrZero(positions_[index + 1] - positions_[index]);
  if (out.direction == Vec3(0.0f)) out.direction = kForward;
  const Vec3 up = ups_[index] + (ups_[index + 1] - ups_[index]) * x;
  out.up = normalizedOrZero(up - out.direction * glm::dot(up, out.direction));
  if (out.up == Vec3(0.0f)) out.up = ups_[index];
  return out;
}

}  // namespace engine
