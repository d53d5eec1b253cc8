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
// The most memory one road's triangles may take: a road beyond it, absurdly long, wide or
// fine-cut, is refused before anything is allocated instead of exhausting memory.
constexpr double kMaxRoadBytes = 240.0e6;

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

ColoredVertex across(const Station& s, float offset, float lift, const Color& color) {
  return {s.position + s.right * offset + s.up * lift, s.up, color};
}

// Two triangles of the flat piece between the points a0, a1 of one station and b0, b1 of the
// next, counter-clockwise seen from above.
void quad(std::vector<std::uint32_t>& out, std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
  out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
}

// Where the points across the road lie: the same row at every station, so neighbouring pieces
// share their vertices.
struct Row {
  struct Band {
    float from, to, lift;
    Color color;
  };
  std::vector<Band> bands;  // verges and edge stripes, a pair of points each
  float surfaceFrom = 0.0f, surface = 0.0f;
  int strips = 1;
  std::uint32_t size() const { return static_cast<std::uint32_t>(2 * bands.size() + static_cast<std::size_t>(strips) + 1); }
  float strip(int k) const { return surfaceFrom + surface * static_cast<float>(k) / static_cast<float>(strips); }
};

}  // namespace

void buildRoadMesh(const Spline& curve, const RoadStyle& style, RoadMesh& out) {
  out.vertices.clear();
  out.indices.clear();
  out.chunks.clear();
  const float length = curve.length();
  if (!(length > 0.0f) || style.width <= 0.0f) return;

  const float half = style.width * 0.5f;
  const float edge = std::min(style.edgeWidth, half);
  const float runOut = curve.closed() ? 0.0f : std::max(style.runOut, 0.0f);
  const float begin = -runOut, end = length + runOut;
  const int sections = std::max(1, static_cast<int>(std::ceil((end - begin) / std::max(style.sectionLength, 0.1f))));
  const float step = (end - begin) / static_cast<float>(sections);
  const bool marks = style.laneCount >= 2 && style.markLength > 0.0f && style.markWidth > 0.0f;
  const float inner = style.width - 2.0f * edge;
  Row row;
  if (style.vergeWidth > 0.0f) {
    row.bands.push_back({-half - style.vergeWidth, -half, -kVergeDrop, style.vergeColor});
    row.bands.push_back({half, half + style.vergeWidth, -kVergeDrop, style.vergeColor});
  }
  if (edge > 0.0f) {
    row.bands.push_back({-half, -half + edge, 0.0f, style.edgeColor});
    row.bands.push_back({half - edge, half, 0.0f, style.edgeColor});
  }
  row.surfaceFrom = -half + edge;
  row.surface = inner;
  // Only as wide as the double can count: a road wider than that is refused below.
  row.strips = static_cast<int>(std::clamp(std::ceil(static_cast<double>(inner) / kStripWidth), 1.0, 1.0e9));
  const float period = style.markLength + style.markGap;
  // Dashes are counted from the curve's start, so they stay put when the run-out changes.
  float dash = style.markGap * 0.5f - std::floor((style.markGap * 0.5f - begin) / period) * period;
  const double rowSize = 2.0 * static_cast<double>(row.bands.size()) + static_cast<double>(row.strips) + 1.0;
  const double dashes = marks ? std::ceil((end - begin) / period) * (style.laneCount - 1) : 0.0;
  const double vertices = (sections + 1.0) * rowSize + 4.0 * dashes;
  const double pieces = static_cast<double>(row.bands.size());
  const double indices = sections * 6.0 * (2.0 * pieces + row.strips + 1.0) + 12.0 * dashes;
  const double bytes = vertices * sizeof(ColoredVertex) + indices * sizeof(std::uint32_t);
  if (bytes > kMaxRoadBytes)
    throw std::length_error("a road of " + std::to_string(static_cast<long long>(bytes / 1.0e6)) + " MB is more than the " +
                            std::to_string(static_cast<long long>(kMaxRoadBytes / 1.0e6)) + " MB the renderer lays");
  auto& v = out.vertices;
  v.reserve(static_cast<std::size_t>(vertices));
  std::vector<std::uint32_t> coarse;  // appended after the fine cuts once all chunks are laid

  const auto addRow = [&](const Station& s) {
    const auto first = static_cast<std::uint32_t>(v.size());
    for (const Row::Band& b : row.bands) v.insert(v.end(), {across(s, b.from, b.lift, b.color), across(s, b.to, b.lift, b.color)});
    for (int k = 0; k <= row.strips; ++k) v.push_back(across(s, row.strip(k), 0.0f, style.surfaceColor));
    return first;
  };
  std::uint32_t a = addRow(stationAt(curve, begin, style.height));
  const std::uint32_t surfaceAt = static_cast<std::uint32_t>(2 * row.bands.size()), last = surfaceAt + static_cast<std::uint32_t>(row.strips);
  for (int chunkStart = 0; chunkStart < sections; chunkStart += RoadMesh::kSectionsPerChunk) {
    RoadChunk chunk;
    chunk.fine.first = static_cast<std::uint32_t>(out.indices.size());
    chunk.coarse.first = static_cast<std::uint32_t>(coarse.size());
    const auto firstVertex = a;
    const int chunkEnd = std::min(sections, chunkStart + RoadMesh::kSectionsPerChunk);
    for (int i = chunkStart + 1; i <= chunkEnd; ++i) {
      const std::uint32_t b = addRow(stationAt(curve, i == sections ? end : begin + step * static_cast<float>(i), style.height));
      for (std::uint32_t k = 0; k < surfaceAt; k += 2)
        for (auto* cut : {&out.indices, &coarse}) quad(*cut, a + k, a + k + 1, b + k, b + k + 1);
      for (std::uint32_t k = surfaceAt; k < last; ++k) quad(out.indices, a + k, a + k + 1, b + k, b + k + 1);
      quad(coarse, a + surfaceAt, a + last, b + surfaceAt, b + last);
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
        const auto m = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {across(s0, x - style.markWidth * 0.5f, kMarkLift, style.markColor), across(s0, x + style.markWidth * 0.5f, kMarkLift, style.markColor),
                           across(s1, x - style.markWidth * 0.5f, kMarkLift, style.markColor), across(s1, x + style.markWidth * 0.5f, kMarkLift, style.markColor)});
        for (auto* cut : {&out.indices, &coarse}) quad(*cut, m, m + 1, m + 2, m + 3);
      }
    }
    chunk.fine.count = static_cast<std::uint32_t>(out.indices.size()) - chunk.fine.first;
    chunk.coarse.count = static_cast<std::uint32_t>(coarse.size()) - chunk.coarse.first;
    // The chunk's vertices: its rows (from the one it shares with the chunk before) and its dashes.
    Vec3 lo(v[firstVertex].position), hi(lo);
    for (std::size_t k = firstVertex; k < v.size(); ++k) {
      lo = glm::min(lo, v[k].position);
      hi = glm::max(hi, v[k].position);
    }
    chunk.centre = (lo + hi) * 0.5f;
    chunk.radius = glm::length(hi - lo) * 0.5f;
    out.chunks.push_back(chunk);
  }
  const auto fineCount = static_cast<std::uint32_t>(out.indices.size());
  for (RoadChunk& c : out.chunks) c.coarse.first += fineCount;
  out.indices.insert(out.indices.end(), coarse.begin(), coarse.end());
}

}  // namespace engine
