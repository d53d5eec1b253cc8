#pragma once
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

  float evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  // The cubic between two keys in powers of s = (t - start) / length, worked out once: curves are
  // read every frame by every tween.
  struct Segment {
    float start, length;
    float a, b, c, d;  // value = ((a s + b) s + c) s + d
  };

  std::vector<CurveKey> keys_;     // sorted by time
  std::vector<Segment> segments_;  // one between each pair of neighbouring keys
};

}  // namespace engine
