#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"
#include "platform/render/LabelLayout.h"
#include "platform/render/RoadSurface.h"

namespace engine {

class Path;
class World;

// Reads the scene into a draw list: the main camera and its sky, primitive meshes, particles,
// the roads, lights, world-space texts, labels (LabelLayout) and the screen UI. Never changes game state; allocates
// nothing once the list's vectors have grown to the scene's size and the roads are built.
//
// A road is laid along every active Path that an active path follower rides: the road is where
// the cars drive, so guide curves nobody follows stay invisible and a scene with one path per
// mode shows only the one in use. Each road is built once per version of its path and style.
class SceneCollector {
 public:
  SceneCollector();
  ~SceneCollector();
  SceneCollector(const SceneCollector&) = delete;
  SceneCollector& operator=(const SceneCollector&) = delete;

  void collect(World& world, DrawList& out);

  // Road builds so far (tests and benchmarks check the cache with it).
  std::uint64_t roadBuilds() const { return roadBuilds_; }

 private:
  struct CachedRoad {
    Ref<const Path> path;
    std::uint64_t pathBuild = 0;
    RoadStyle style;
    std::unique_ptr<RoadMesh> mesh;  // stable address for the draw list
    bool seen = false;
  };
  struct PathOnObject {
    const Path* path;
    const RoadSurface* surface;
  };
  class Visitor;

  const RoadMesh& road(const Path& path, const RoadStyle& style);
  void addRoads(DrawList& out);
  void addVisibleStretches(DrawList& out);

  std::vector<CachedRoad> roads_;
  std::vector<PathOnObject> paths_;    // this frame's active paths
  std::vector<const Path*> followed_;  // paths active followers ride this frame
  LabelLayout labels_;
  std::uint64_t roadBuilds_ = 0;
};

}  // namespace engine
