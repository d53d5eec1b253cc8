#include "platform/render/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// The verge sits a little below the road, so where it folds over the inside of a tight bend the
// road still wins the depth test.
constexpr float kVergeDrop = 0.08f;
// Lane marks float just above the surface.
constexpr float kMarkLift = 0.04f;
// The surface is lit per vertex, so it is cut across into strips no wider than this: a light of
// short reach (a car's) still shows as a pool.
constexpr float kStripWidth = 3.0f;
// The most vertices one road may take (240 MB of them): a road beyond it, absurdly long, wide or
// fine-cut, is refused before anything is allocated instead of exhausting memory.
constexpr double kMaxRoadVertices = 6.0e6;

struct Station {
  Vec3 position;
  Vec3 right;
  Vec3 up;
};

// Beyond the ends of an open curve the road runs on straight along the end's direction.
Station stationAt(const Spline& curve, float distance, float height) {
  const float onCurve = curve.closed() ? distance : std::clamp(distance, 0.0f, curve.length());
  PathSample s = curve.sampleAtDistance(onCurve);
  s.position += s.direction * (distance - onCurve);
  Vec3 right = glm::cross(s.up, s.direction);
  const float len = glm::length(right);
  right = len > 1e-6f ? right / len : Vec3(1.0f, 0.0f, 0.0f);
  return {s.position + s.up * height, right, s.up};
}

// One flat band between two lateral offsets, from station a to station b.
void band(std::vector<ColoredVertex>& out, const Station& a, const Station& b, float from, float to, float lift, const Color& color) {
  const Vec3 a0 = a.position + a.right * from + a.up * lift, a1 = a.position + a.right * to + a.up * lift;
  const Vec3 b0 = b.position + b.right * from + b.up * lift, b1 = b.position + b.right * to + b.up * lift;
  out.insert(out.end(), {ColoredVertex{a0, a.up, color}, ColoredVertex{b0, b.up, color}, ColoredVertex{b1, b.up, color},
                         ColoredVertex{a0, a.up, color}, ColoredVertex{b1, b.up, color}, ColoredVertex{a1, a.up, color}});
}

}  // namespace

void buildRoadMesh(const Spline& curve, const RoadStyle& style, RoadMesh& out) {
  out.vertices.clear();
  out.chunks.clear();
  const float length = curve.length();
  if (!(length > 0.0f) || style.width <= 0.0f) return;

  const float half = style.width * 0.5f;
  const float edge = std::min(style.edgeWidth, half);
  const float runOut = curve.closed() ? 0.0f : std::max(style.runOut, 0.0f);
  const float begin = -runOut, end = length + runOut;
  const int sections = std::max(1, static_cast<int>(std::ceil((end - begin) / std::max(style.sectionLength, 0.1f))));
  const float step = (end - begin) / static_cast<float>(sections);
  const bool verge = style.vergeWidth > 0.0f;
  const bool marks = style.laneCount >= 2 && style.markLength > 0.0f && style.markWidth > 0.0f;
  const float inner = style.width - 2.0f * edge;
  const int strips = std::max(1, static_cast<int>(std::ceil(inner / kStripWidth)));
  const float period = style.markLength + style.markGap;
  // Dashes are counted from the curve's start, so they stay put when the run-out changes.
  float dash = style.markGap * 0.5f - std::floor((style.markGap * 0.5f - begin) / period) * period;
  const double bands = static_cast<double>(sections) * 6.0 * ((verge ? 4 : 2) + static_cast<double>(strips));
  const double dashes = marks ? std::ceil((end - begin) / period) * 6.0 * (style.laneCount - 1) : 0.0;
  if (bands + dashes > kMaxRoadVertices)
    throw std::length_error("a road of " + std::to_string(static_cast<long long>(bands + dashes)) + " vertices is more than the " +
                            std::to_string(static_cast<long long>(kMaxRoadVertices)) + " the renderer lays");
  auto& v = out.vertices;
  v.reserve(static_cast<std::size_t>(bands));

  Station a = stationAt(curve, begin, style.height);
  for (int chunkStart = 0; chunkStart < sections; chunkStart += RoadMesh::kSectionsPerChunk) {
    RoadChunk chunk;
    chunk.first = static_cast<std::uint32_t>(v.size());
    const int chunkEnd = std::min(sections, chunkStart + RoadMesh::kSectionsPerChunk);
    for (int i = chunkStart + 1; i <= chunkEnd; ++i) {
      const Station b = stationAt(curve, i == sections ? end : begin + step * static_cast<float>(i), style.height);
      if (verge) {
        band(v, a, b, -half - style.vergeWidth, -half, -kVergeDrop, style.vergeColor);
        band(v, a, b, half, half + style.vergeWidth, -kVergeDrop, style.vergeColor);
      }
      if (edge > 0.0f) {
        band(v, a, b, -half, -half + edge, 0.0f, style.edgeColor);
        band(v, a, b, half - edge, half, 0.0f, style.edgeColor);
      }
      for (int k = 0; k < strips; ++k)
        band(v, a, b, -half + edge + inner * static_cast<float>(k) / static_cast<float>(strips),
             -half + edge + inner * static_cast<float>(k + 1) / static_cast<float>(strips), 0.0f, style.surfaceColor);
      a = b;
    }
    // The dashes that start along this chunk: each a single flat piece from its start to its
    // end station, short enough for the curve to stay under it.
    const float chunkTo = chunkEnd == sections ? end : begin + step * static_cast<float>(chunkEnd);
    for (; marks && dash + style.markLength <= end && (dash < chunkTo || chunkEnd == sections); dash += period) {
      const Station s0 = stationAt(curve, dash, style.height);
      const Station s1 = stationAt(curve, dash + style.markLength, style.height);
      for (int lane = 1; lane < style.laneCount; ++lane) {
        const float x = -half + edge + inner * static_cast<float>(lane) / static_cast<float>(style.laneCount);
        band(v, s0, s1, x - style.markWidth * 0.5f, x + style.markWidth * 0.5f, kMarkLift, style.markColor);
      }
    }
    chunk.count = static_cast<std::uint32_t>(v.size()) - chunk.first;
    Vec3 lo(v[chunk.first].position), hi(lo);
    for (std::size_t k = chunk.first; k < v.size(); ++k) {
      lo = glm::min(lo, v[k].position);
      hi = glm::max(hi, v[k].position);
    }
    chunk.centre = (lo + hi) * 0.5f;
    chunk.radius = glm::length(hi - lo) * 0.5f;
    out.chunks.push_back(chunk);
  }
}

}  // namespace engine
