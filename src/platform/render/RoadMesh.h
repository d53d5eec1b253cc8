#pragma once
#include <vector>

#include "platform/path/Spline.h"
#include "platform/render/DrawList.h"
#include "platform/render/RoadSurface.h"

namespace engine {

// Lays a road along a curve as triangles: the verge on both sides, the two edge stripes, the
// surface between them and dashed marks between the lanes. Sections follow the curve's own up,
// so the road banks and climbs with it. The vertices come in chunks along the road with their
// bounds, so a frame draws only the stretch it can see, each in a few cuts (RoadChunk).
// Replaces what `out` held but its version.
void buildRoadMesh(const Spline& curve, const RoadStyle& style, RoadMesh& out);

}  // namespace engine
