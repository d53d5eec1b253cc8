#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/path/CubicSegment.h"

namespace engine {

// A point on a path with its travel direction and its up, both unit length.
struct PathSample {
  Vec3 position{0.0f};
  Vec3 direction = kForward;
  Vec3 up = kUp;
};

// Where something riding the path stands: its rotation looks along the path with its up.
struct PathPose {
  Vec3 position{0.0f};
  Quat rotation = identityRotation();
};

// A smooth curve through control points (centripetal Catmull-Rom), open or closed, with an
// arc-length table so it can be walked at constant speed. Distances run from 0 at the first
// control point to length() at the last (or back at the first on a closed curve); a fraction is
// distance / length. Lookups by distance are a binary search over the table; followers that move
// a little each frame pass a hint and usually skip the search.
//
// Up is the world up kept square to the curve, so a flat road stays level; through stretches that
// run (almost) straight up or down it is carried along from the sample before.
class Spline {
 public:
  static constexpr int kDefaultSamplesPerSegment = 16;

  Spline() = default;

  // Rebuilds the curve and its table. Coincident consecutive points are merged (and, on a closed
  // curve, a last point repeating the first). A closed curve needs two distinct points, a curve
  // any length at all two; with one point every lookup answers that point.
  void build(std::span<const Vec3> points, bool closed, int samplesPerSegment = kDefaultSamplesPerSegment);

  bool closed() const { return closed_; }
  float length() const { return length_; }
  // Table entries (sample points, including both ends). Each segment gets at least
  // samplesPerSegment intervals, more where it turns tightly.
  std::size_t sampleCount() const { return distances_.size(); }

  // Brings a distance onto the curve: wrapped into [0, length) on a closed curve, clamped to
  // [0, length] on an open one.
  float wrapDistance(float distance) const { return closed_ ? loopDistance(distance) : clampDistance(distance); }
  // Wraps into [0, length) whether the curve is closed or not.
  float loopDistance(float distance) const { return distance >= 0.0f && distance < length_ ? distance : wrapOnce(distance); }
  float clampDistance(float distance) const;
  float fractionAtDistance(float distance) const;
  float distanceAtFraction(float fraction) const;
  // Length travelled forward from one fraction to another (each clamped to 0..1). On a closed
  // curve a range that passes the start wraps round; on an open curve it is the gap between them.
  float lengthBetween(float fromFraction, float toFraction) const;
  // Distance of control point i (as given to build()) along the curve.
  float distanceAtControlPoint(std::size_t index) const;
  // Distance of the curve point nearest to `point`.
  float nearestDistance(const Vec3& point) const;

  PathSample sampleAtDistance(float distance) const;
  // Same, starting the search at table interval `hint` and leaving the interval used in it.
  PathSample sampleAtDistance(float distance, std::uint32_t& hint) const;
  PathSample sampleAtFraction(float fraction) const { return sampleAtDistance(distanceAtFraction(fraction)); }
  // Position and orientation for a rider, with the same hint. The rotation is blended between the
  // table's samples: cheaper than building it from the exact direction, and within a fraction of
  // a degree of it.
  PathPose poseAtDistance(float distance, std::uint32_t& hint) const;

 private:
  // One table interval: a stretch of one segment from u0 to u0 + du. The parameter is a cubic
  // Hermite in the fraction x of the interval, whose end tangents are du/ds at the ends times
  // the interval's length.
  struct Interval {
    std::uint32_t segment = 0;
    float u0 = 0.0f;
    float du = 0.0f;
    float tangent0 = 0.0f;
    float tangent1 = 0.0f;
    float inverseLength = 0.0f;  // 0 for an interval of no length
  };

  // Adds the table intervals of one stretch of a segment, split where needed.
  void appendIntervals(std::uint32_t segment, float u0, float u1, int depth, double& total);
  float wrapOnce(float distance) const;
  std::uint32_t findInterval(float distance) const;
  std::uint32_t findInterval(float distance, std::uint32_t hint) const;
  // Parameter of the interval's segment at a distance inside it, and how far along the interval.
  float parameterAt(std::uint32_t interval, float distance, float& along) const;
  PathSample evaluate(std::uint32_t interval, float distance) const;

  bool closed_ = false;
  float length_ = 0.0f;
  Vec3 single_{0.0f};
  std::vector<CubicSegment> segments_;
  std::vector<float> distances_;  // sample i sits at distances_[i]; interval i spans i..i+1
  std::vector<Interval> intervals_;
  std::vector<Vec3> ups_;
  std::vector<Quat> rotations_;  // per sample, all in one hemisphere with their neighbours
  std::vector<Vec3> positions_;
  std::vector<float> pointDistances_;
};

}  // namespace engine
