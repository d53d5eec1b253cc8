/*
 * Carries an object along a path by keeping a distance and turning it into a pose. Each frame
 * onFrame() either samples a path that is new or rebuilt, or advances the distance by speed and
 * time. Both ways, like placeAtDistance(), pass the distance through ontoPath() and then
 * applyPose(), so distance_ is wrapped or clamped before the spline is asked for a pose.
 */
#include "platform/path/PathFollower.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

void PathFollower::setPath(Path* newPath) {
  path = newPath;
  // Forces a sampling even when the handle is unchanged. Clearing placed_ means placeAtDistance()
  // has to come after setPath() to override the automatic start.
  assigned_ = true;
  placed_ = false;
}

void PathFollower::placeAtDistance(float distance) {
  placed_ = true;
  const Path* p = path.get();
  if (!p) {
    // Kept raw without a path; sample() wraps or clamps it once there is one.
    distance_ = distance;
    return;
  }
  distance_ = ontoPath(p->spline(), distance);
  applyPose(p->spline());
}

float PathFollower::fraction() const {
  const Path* p = path.get();
  return p ? p->fractionAtDistance(distance_) : 0.0f;
}

bool PathFollower::loops() const {
  const Path* p = path.get();
  return p && loopsOn(p->spline());
}

bool PathFollower::loopsOn(const Spline& s) const { return wrap == PathWrap::automatic ? s.closed() : wrap == PathWrap::loop; }

void PathFollower::onFrame() {
  Path* p = path.get();
  if (!p) return;
  // The sampled path is known by its handle: cheaper than asking a Ref whether it is alive.
  if (assigned_ || p->handleSlot() != sampledSlot_ || p->handleGeneration() != sampledGeneration_ ||
      p->buildCount() != sampledBuild_) {
    sample(*p);
    return;
  }
  if (!following) return;
  const Spline& s = p->spline();
  // On a path 10 long, 9.5 plus a step of 1 becomes 0.5 when looping and 10 when stopping.
  distance_ = ontoPath(s, distance_ + followSpeed * time().deltaTime);
  applyPose(s);
}

void PathFollower::sample(Path& p) {
  // Must be worked out before the handle is stored below. A mere rebuild of the same path keeps
  // distance_ and hint_.
  const bool newPath = assigned_ || p.handleSlot() != sampledSlot_ || p.handleGeneration() != sampledGeneration_;
  sampledSlot_ = p.handleSlot();
  sampledGeneration_ = p.handleGeneration();
  sampledBuild_ = p.buildCount();
  // Cleared before the event, so a setPath() call from a listener still counts on the next frame.
  assigned_ = false;
  const Spline& s = p.spline();
  if (newPath) {
    hint_ = 0;
    if (automaticStartPosition && !placed_) distance_ = s.nearestDistance(transform().position());
  }
  distance_ = ontoPath(s, distance_);
  applyPose(s);
  pathRebuilt.raise();
}

float PathFollower::ontoPath(const Spline& s, float distance) const {
  return loopsOn(s) ? s.loopDistance(distance) : s.clampDistance(distance);
}

void PathFollower::applyPose(const Spline& s) {
  // The distance still advances when neither part is applied.
  if (!applyPosition && !applyRotation) return;
  const PathPose pose = s.poseAtDistance(distance_, hint_);
  Transform& t = transform();
  if (applyPosition && applyRotation) t.setWorldPose(pose.position, pose.rotation);
  else if (applyPosition) t.setPosition(pose.position);
  else t.setRotation(pose.rotation);
}

}  // namespace engine

ENGINE_ENUM(engine::PathWrap, {"Automatic", engine::PathWrap::automatic}, {"Loop", engine::PathWrap::loop},
            {"Stop", engine::PathWrap::stop})

ENGINE_REGISTER_COMPONENT(engine::PathFollower, [](engine::Fields<engine::PathFollower>& f) {
  // Only settings are registered. The sampled slot starts at 0, which matches no object, so the
  // first frame with a path samples it.
  f.field("path", &engine::PathFollower::path);
  f.field("followSpeed", &engine::PathFollower::followSpeed);
  f.field("following", &engine::PathFollower::following);
  f.field("automaticStartPosition", &engine::PathFollower::automaticStartPosition);
  f.field("wrap", &engine::PathFollower::wrap);
  f.field("applyPosition", &engine::PathFollower::applyPosition);
  f.field("applyRotation", &engine::PathFollower::applyRotation);
})
