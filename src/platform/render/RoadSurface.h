#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

// How a road looks across and along its path. Widths are world units across the road, lengths
// world units along it.
struct RoadStyle {
  static constexpr int kMaxLanes = 64;  // each lane adds marks along the whole road

  float width = 36.0f;     // kerb to kerb, edges included
  float edgeWidth = 1.2f;  // the light stripe along each side
  int laneCount = 3;       // dashed marks between the lanes; 1 to kMaxLanes
  float markWidth = 0.45f;
  float markLength = 6.0f;
  float markGap = 9.0f;
  float vergeWidth = 60.0f;    // ground beside the road on each side; 0 for none
  float height = 0.0f;         // surface above the path's curve, along its up
  float sectionLength = 3.0f;  // length of one flat piece of the surface
  float runOut = 150.0f;       // an open road goes on straight this far beyond each end
  Color surfaceColor{0.23f, 0.24f, 0.27f, 1.0f};
  Color edgeColor{0.93f, 0.93f, 0.9f, 1.0f};
  Color markColor{0.96f, 0.84f, 0.25f, 1.0f};
  Color vergeColor{0.38f, 0.6f, 0.32f, 1.0f};

  friend bool operator==(const RoadStyle&, const RoadStyle&) = default;
};

// The look of the road the renderer lays along the Path on the same object. A path that cars
// ride is drawn as a road with the default style when its object has no RoadSurface; a disabled
// RoadSurface hides that road.
class RoadSurface : public Component, public RoadStyle {
  ENGINE_COMPONENT(RoadSurface, 0)
};

}  // namespace engine
