#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/path/Spline.h"

namespace engine {

// A path laid in the scene: a smooth curve through control points given in this object's local
// space. The curve is kept in world space, so distances are world units and followers read it
// without going through the transform. Changes to the points, the closed flag or the object's
// pose are picked up at the start of the next frame (this component runs before every other);
// rebuild() applies them at once. An inactive path still answers, from its last build.
class Path : public Component {
  ENGINE_COMPONENT(Path, -1000)

 public:
  // Scene data.
  // Content limits: a road of a game, not a continent. Beyond 100,000 units a float position is
  // coarser than a centimetre.
  static constexpr std::size_t kMaxPoints = 10000;
  static constexpr float kMaxCoordinate = 100000.0f;

  std::vector<Vec3> points;  // at most kMaxPoints from content, each coordinate within ±kMaxCoordinate
  bool closed = false;

  // Rebuilds the curve from the current points, closed flag and world pose.
  void rebuild();
  // Counts rebuilds; followers compare it to notice a new curve.
  std::uint64_t buildCount() const {
    if (!built_) build();
    return buildCount_;
  }

  // The curve in world space (built on first use).
  const Spline& spline() const {
    if (!built_) build();
    return spline_;
  }

  float length() const { return spline().length(); }
  // Length over a fraction range (see Spline::lengthBetween).
  float length(float fromFraction, float toFraction) const { return spline().lengthBetween(fromFraction, toFraction); }
  float fractionAtDistance(float distance) const { return spline().fractionAtDistance(distance); }
  float distanceAtFraction(float fraction) const { return spline().distanceAtFraction(fraction); }

  PathSample sampleAtDistance(float distance) const { return spline().sampleAtDistance(distance); }
  PathSample sampleAtFraction(float fraction) const { return spline().sampleAtFraction(fraction); }
  Vec3 positionAtFraction(float fraction) const { return sampleAtFraction(fraction).position; }

  void onCreate() override;
  void onFrame() override;

 private:
  void build() const;
  // The points and the world pose compare equal to those of the last build.
  bool builtFromCurrent() const;

  // The curve is a cache of the scene data, so const readers may fill it.
  mutable Spline spline_;
  mutable bool built_ = false;
  mutable std::vector<Vec3> builtPoints_;
  mutable bool builtClosed_ = false;
  mutable Mat4 builtPose_{1.0f};
  mutable bool builtComparable_ = false;  // the last build held no NaN
  mutable std::uint64_t buildCount_ = 0;
};

}  // namespace engine
