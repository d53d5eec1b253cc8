#include "platform/path/Path.h"

#include <algorithm>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldLimits.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

void Path::rebuild() { build(); }

void Path::onCreate() {
  if (!built_) build();
}

void Path::onFrame() {
  if (!built_ || closed != builtClosed_ || points != builtPoints_ || transform().worldMatrix() != builtPose_) {
    build();
  }
}

void Path::build() const {
  builtPose_ = transform().worldMatrix();
  builtPoints_ = points;
  builtClosed_ = closed;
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
