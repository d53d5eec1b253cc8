#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/path/Path.h"

namespace engine {

// What a follower does at the ends of its path.
enum class PathWrap {
  automatic,  // loop round a closed path, stop at the end of an open one
  loop,       // start over (an open path jumps back to its start)
  stop,       // stay at the end
};

// Moves its object along a path at a follow speed in path units per second of scaled time.
//
// On the first frame after its path is assigned, and on the first frame after that path is
// rebuilt, the follower samples the path instead of moving: it takes its start position (the
// point of the path nearest to the object, when automaticStartPosition is on and nothing has
// placed it since the assignment), puts the object there and raises pathRebuilt. So a listener
// added right after assigning the path always hears it, and a listener that places the follower
// has the last word for that frame.
class PathFollower : public Component {
  ENGINE_COMPONENT(PathFollower, 0)

 public:
  // Scene data.
  Ref<Path> path;
  float followSpeed = 0.0f;
  bool following = true;
  bool automaticStartPosition = true;
  PathWrap wrap = PathWrap::automatic;
  bool applyPosition = true;
  bool applyRotation = true;

  // Raised after the follower has sampled a newly assigned or rebuilt path.
  Event<> pathRebuilt;

  // Assigns the path; it is sampled on the follower's next frame, even if it is the same path.
  void setPath(Path* newPath);
  // Puts the follower at a distance along its path (wrapped or clamped as it would be by
  // moving) and its object there at once. Nothing else happens: no trigger checks, no junctions.
  void placeAtDistance(float distance);

  float distance() const { return distance_; }
  // Position along the path, 0 at its start and 1 at its end.
  float fraction() const;
  // Whether passing an end of the current path starts over.
  bool loops() const;

  void onFrame() override;

 private:
  void sample(Path& p);
  float ontoPath(const Spline& s, float distance) const;
  void applyPose(const Spline& s);

  bool loopsOn(const Spline& s) const;

  std::uint32_t sampledSlot_ = 0;  // handle of the path sampled last (slot 0 is never an object's)
  std::uint32_t sampledGeneration_ = 0;
  std::uint64_t sampledBuild_ = 0;
  bool assigned_ = false;  // setPath ran since the last sampling
  bool placed_ = false;    // placeAtDistance ran since the last assignment
  float distance_ = 0.0f;
  std::uint32_t hint_ = 0;
};

}  // namespace engine
