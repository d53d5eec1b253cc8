/*
 * Keeps a world-space spline in step with the control points, the closed flag and the object's
 * world pose. build() stores a copy of all three beside the curve, and onFrame() compares the
 * copies with the present values and builds again only on a difference. Const readers in the
 * header build on first use through the same built_ flag.
 */
#include "platform/path/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldLimits.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

void Path::rebuild() { build(); }

void Path::onCreate() {
  // A reader may already have caused the first build; changes since then are left to onFrame().
  if (!built_) build();
}

namespace {

// An empty vector may hand out a null pointer, which memcmp must not be given, so size 0 is
// answered first.
bool sameBytes(const void* a, const void* b, std::size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

static_assert(sizeof(Vec3) == 3 * sizeof(float), "points are read as a run of floats");

bool anyNaN(const float* v, std::size_t count) {
  return std::any_of(v, v + count, [](float x) { return std::isnan(x); });
}

}  // namespace

void Path::onFrame() {
  if (!built_ || closed != builtClosed_ || !builtFromCurrent()) build();
}

// Equal bits are equal floats unless one is a NaN (never equal), so the float comparison runs
// only when the bits differ or the last build held a NaN.
bool Path::builtFromCurrent() const {
  const Mat4& pose = transform().worldMatrix();
  if (builtComparable_ && points.size() == builtPoints_.size() &&
      sameBytes(points.data(), builtPoints_.data(), points.size() * sizeof(Vec3)) && sameBytes(&pose, &builtPose_, sizeof(Mat4)))
    return true;
  // Also settles 0.0 against -0.0, which differ in bits but compare equal and need no rebuild.
  return points == builtPoints_ && pose == builtPose_;
}

void Path::build() const {
  // The curve is made from these copies of pose and flag, so later comparisons test what it was
  // really built from.
  builtPose_ = transform().worldMatrix();
  builtPoints_ = points;
  builtClosed_ = closed;
  builtComparable_ =
      !anyNaN(&builtPose_[0][0], 16) && !anyNaN(reinterpret_cast<const float*>(builtPoints_.data()), 3 * builtPoints_.size());
  std::vector<Vec3> world(points.size());
  std::transform(points.begin(), points.end(), world.begin(), [this](const Vec3& p) { return Vec3(builtPose_ * Vec4(p, 1.0f)); });
  spline_.build(world, closed);
  if (!points.empty() && spline_.sampleCount() == 0) {
    logWarning(sceneObject().path() + ": Path has " + std::to_string(points.size()) +
               " control points but needs two distinct ones; it stands at one place");
  }
  built_ = true;
  ++buildCount_;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Path, [](engine::Fields<engine::Path>& f) {
  f.field("points", &engine::Path::points,
          engine::ListOf<engine::Coordinates>{engine::Path::kMaxPoints, {engine::Path::kMaxCoordinate}});
  f.field("closed", &engine::Path::closed);
})
