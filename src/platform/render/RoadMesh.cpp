#include "platform/render/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Two triangles of the flat piece between the points a0, a1 of one row and b0, b1 of the next,
// counter-clockwise seen from above.
void quad(std::vector<std::uint32_t>& out, std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
  out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
}

struct Band {
  float from, to, lift;
  Color color;
};

struct Dash {
  Station start, end;
};

// Everything the cuts share: the stations between the sections, the verges and edge stripes
// across them, and the dashes that start along each chunk.
struct Plan {
  const RoadStyle& style;
  std::vector<Station> stations;  // sections + 1
  std::vector<Band> bands;        // a pair of points each in every row
  float surfaceFrom = 0.0f, surface = 0.0f;
  int strips = 1;                         // across the surface in the fine cut
  std::vector<float> markOffsets;         // the lane lines across the road
  std::vector<std::vector<Dash>> dashes;  // by chunk
};

int chunkCount(int sections) { return (sections + RoadMesh::kSectionsPerChunk - 1) / RoadMesh::kSectionsPerChunk; }

// Lays one cut of every chunk: rows of points every `stride` sections (and at each chunk's end),
// the surface in `strips` strips between them, then the chunk's dashes. Neighbouring pieces share
// their rows; a cut's vertices are its own, so a run of its chunks uses a compact block of them.
template <class Cut>
void layCut(const Plan& plan, int stride, int strips, RoadMesh& out, Cut cut) {
  auto& v = out.vertices;
  const RoadStyle& style = plan.style;
  const auto addRow = [&](const Station& s) {
    const auto first = static_cast<std::uint32_t>(v.size());
    for (const Band& b : plan.bands) v.insert(v.end(), {across(s, b.from, b.lift, b.color), across(s, b.to, b.lift, b.color)});
    for (int k = 0; k <= strips; ++k)
      v.push_back(across(s, plan.surfaceFrom + plan.surface * static_cast<float>(k) / static_cast<float>(strips), 0.0f,
                         style.surfaceColor));
    return first;
  };
  const auto surfaceAt = static_cast<std::uint32_t>(2 * plan.bands.size());
  const int sections = static_cast<int>(plan.stations.size()) - 1;
  std::uint32_t a = addRow(plan.stations[0]);
  for (int c = 0; c < chunkCount(sections); ++c) {
    IndexRange& range = cut(out.chunks[static_cast<std::size_t>(c)]);
    range.first = static_cast<std::uint32_t>(out.indices.size());
    const int chunkEnd = std::min(sections, (c + 1) * RoadMesh::kSectionsPerChunk);
    for (int i = c * RoadMesh::kSectionsPerChunk; i < chunkEnd;) {
      i = std::min(i + stride, chunkEnd);
      const std::uint32_t b = addRow(plan.stations[static_cast<std::size_t>(i)]);
      for (std::uint32_t k = 0; k < surfaceAt; k += 2) quad(out.indices, a + k, a + k + 1, b + k, b + k + 1);
      for (auto k = surfaceAt; k < surfaceAt + static_cast<std::uint32_t>(strips); ++k)
        quad(out.indices, a + k, a + k + 1, b + k, b + k + 1);
      a = b;
    }
    // Each dash a single flat piece from its start to its end station, short enough for the
    // curve to stay under it.
    for (const Dash& d : plan.dashes[static_cast<std::size_t>(c)])
      for (const float x : plan.markOffsets) {
        const auto m = static_cast<std::uint32_t>(v.size());
        const float w = style.markWidth * 0.5f;
        v.insert(v.end(), {across(d.start, x - w, kMarkLift, style.markColor), across(d.start, x + w, kMarkLift, style.markColor),
                           across(d.end, x - w, kMarkLift, style.markColor), across(d.end, x + w, kMarkLift, style.markColor)});
        quad(out.indices, m, m + 1, m + 2, m + 3);
      }
    range.count = static_cast<std::uint32_t>(out.indices.size()) - range.first;
  }
}

// How far pieces of `stride` sections stray from the stations under them, square to the pieces
// (along them the stations may sit a little unevenly, which changes nothing on screen), at the
// road's middle and its outermost edges; infinite where they would sink under the lane marks.
float sagOf(const Plan& plan, int stride, int chunkStart, int chunkEnd, float half, float outermost) {
  float sag = 0.0f;
  for (int a = chunkStart; a < chunkEnd; a += stride) {
    const int b = std::min(a + stride, chunkEnd);
    const Station& sa = plan.stations[static_cast<std::size_t>(a)];
    const Station& sb = plan.stations[static_cast<std::size_t>(b)];
    for (int i = a + 1; i < b; ++i) {
      const Station& s = plan.stations[static_cast<std::size_t>(i)];
      for (const float x : {-outermost, -half, 0.0f, half, outermost}) {
        const Vec3 from = sa.position + sa.right * x, along = sb.position + sb.right * x - from;
        const Vec3 rel = s.position + s.right * x - from;
        const Vec3 off = rel - along * (glm::dot(rel, along) / std::max(glm::dot(along, along), 1e-12f));
        if (std::fabs(x) <= half && std::fabs(glm::dot(off, s.up)) > kMarkLift * 0.5f)
          return std::numeric_limits<float>::infinity();
        sag = std::max(sag, glm::length(off));
      }
    }
  }
  return sag;
}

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
  const double strips = std::max(1.0, std::ceil(static_cast<double>(inner) / kStripWidth));
  const double pairs = (style.vergeWidth > 0.0f ? 2.0 : 0.0) + (edge > 0.0f ? 2.0 : 0.0);
  const float period = style.markLength + style.markGap;
  const double dashes = marks ? std::ceil((end - begin) / period) * (style.laneCount - 1) : 0.0;
  // The cuts: rows every section with the surface in strips, then rows every stride of sections
  // with it in one band; each with its own dashes.
  double bandRows = 0.0;
  for (const int stride : kRoadBandStrides) bandRows += sections / static_cast<double>(stride) + chunkCount(sections) + 1.0;
  const double cuts = 1.0 + static_cast<double>(std::size(kRoadBandStrides));
  const double vertices = (sections + 1.0) * (2.0 * pairs + strips + 1.0) + bandRows * (2.0 * pairs + 2.0) + 4.0 * cuts * dashes;
  const double indices = 6.0 * (sections * (pairs + strips) + bandRows * (pairs + 1.0) + cuts * dashes);
  const double bytes = vertices * sizeof(ColoredVertex) + indices * sizeof(std::uint32_t) + (sections + 1.0) * sizeof(Station);
  if (bytes > kMaxRoadBytes)
    throw std::length_error("a road of " + std::to_string(static_cast<long long>(bytes / 1.0e6)) + " MB is more than the " +
                            std::to_string(static_cast<long long>(kMaxRoadBytes / 1.0e6)) + " MB the renderer lays");

  Plan plan{style, {}, {}, -half + edge, inner, static_cast<int>(strips), {}, {}};
  if (style.vergeWidth > 0.0f) {
    plan.bands.push_back({-half - style.vergeWidth, -half, -kVergeDrop, style.vergeColor});
    plan.bands.push_back({half, half + style.vergeWidth, -kVergeDrop, style.vergeColor});
  }
  if (edge > 0.0f) {
    plan.bands.push_back({-half, -half + edge, 0.0f, style.edgeColor});
    plan.bands.push_back({half - edge, half, 0.0f, style.edgeColor});
  }
  plan.stations.reserve(static_cast<std::size_t>(sections) + 1);
  for (int i = 0; i <= sections; ++i)
    plan.stations.push_back(stationAt(curve, i == sections ? end : begin + step * static_cast<float>(i), style.height));
  for (int lane = 1; marks && lane < style.laneCount; ++lane)
    plan.markOffsets.push_back(-half + edge + inner * static_cast<float>(lane) / static_cast<float>(style.laneCount));
  // Dashes are counted from the curve's start, so they stay put when the run-out changes; each
  // belongs to the chunk it starts along.
  float dash = style.markGap * 0.5f - std::floor((style.markGap * 0.5f - begin) / period) * period;
  plan.dashes.resize(static_cast<std::size_t>(chunkCount(sections)));
  for (int c = 0; c < chunkCount(sections); ++c) {
    const int chunkEnd = std::min(sections, (c + 1) * RoadMesh::kSectionsPerChunk);
    const float chunkTo = chunkEnd == sections ? end : begin + step * static_cast<float>(chunkEnd);
    for (; marks && dash + style.markLength <= end && (dash < chunkTo || chunkEnd == sections); dash += period)
      plan.dashes[static_cast<std::size_t>(c)].push_back(
          {stationAt(curve, dash, style.height), stationAt(curve, dash + style.markLength, style.height)});
  }

  out.vertices.reserve(static_cast<std::size_t>(vertices));
  out.indices.reserve(static_cast<std::size_t>(indices));
  out.chunks.resize(static_cast<std::size_t>(chunkCount(sections)));
  layCut(plan, 1, plan.strips, out, [](RoadChunk& c) -> IndexRange& { return c.fine; });
  // The bounds come from the fine cut: the others lie on the same stations and dashes.
  const float outermost = half + std::max(style.vergeWidth, 0.0f);
  for (int c = 0; c < chunkCount(sections); ++c) {
    RoadChunk& chunk = out.chunks[static_cast<std::size_t>(c)];
    const auto corner = [&](std::uint32_t k) { return out.vertices[out.indices[chunk.fine.first + k]].position; };
    Vec3 lo(corner(0)), hi(lo);
    for (std::uint32_t k = 1; k < chunk.fine.count; ++k) {
      lo = glm::min(lo, corner(k));
      hi = glm::max(hi, corner(k));
    }
    chunk.centre = (lo + hi) * 0.5f;
    chunk.extent = (hi - lo) * 0.5f;
    chunk.radius = glm::length(chunk.extent);
    const int chunkStart = c * RoadMesh::kSectionsPerChunk,
              chunkEnd = std::min(sections, chunkStart + RoadMesh::kSectionsPerChunk);
    for (std::size_t k = 0; k < std::size(kRoadBandStrides); ++k) {
      chunk.bands[k].sag = sagOf(plan, kRoadBandStrides[k], chunkStart, chunkEnd, half, outermost);
      chunk.bands[k].pieceLength = step * static_cast<float>(std::min(kRoadBandStrides[k], chunkEnd - chunkStart));
    }
  }
  for (std::size_t k = 0; k < std::size(kRoadBandStrides); ++k)
    layCut(plan, kRoadBandStrides[k], 1, out, [k](RoadChunk& c) -> IndexRange& { return c.bands[k].range; });
}

}  // namespace engine
