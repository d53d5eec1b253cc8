/*
 * Builds road meshes from curves and checks their geometry, then collects whole scenes and checks
 * which roads and which stretches of them reach the draw list. A mesh holds shared vertices and
 * one index list, in which each chunk has a range for a fine cut and for three coarser band cuts.
 * The helpers turn such ranges back into triangle corners, so most checks count, measure or bound
 * triangles by their colour. The scene tests run a SceneCollector over a small world and reuse its
 * draw list between calls, so they also show what a later collect replaces or keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "RenderTestScene.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/render/RoadMesh.h"
#include "platform/render/SceneCollector.h"

namespace engine {
namespace {

using test::RenderScene;

// The count depends on what is passed in: expanded triangle corners give 3 a triangle and 6 a
// quad, while a mesh's own vertices count once however many triangles share them.
std::size_t countColor(const std::vector<ColoredVertex>& v, const Color& c) {
  return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [&](const ColoredVertex& x) { return x.color == c; }));
}

// The corners of the triangles of the given index ranges, three a triangle.
std::vector<ColoredVertex> corners(const RoadMesh& road, const std::vector<IndexRange>& ranges) {
  // Both lookups use at(), so an index outside the mesh throws and fails the test instead of
  // reading past the end.
  std::vector<ColoredVertex> out;
  for (const IndexRange& r : ranges)
    for (std::uint32_t k = r.first; k < r.first + r.count; ++k) out.push_back(road.vertices.at(road.indices.at(k)));
  return out;
}

// A chunk's cuts: the fine one, then the band cuts.
constexpr int kFine = -1;
const IndexRange& cutOf(const RoadChunk& c, int cut) {
  return cut == kFine ? c.fine : c.bands.at(static_cast<std::size_t>(cut)).range;
}

// The whole road's triangles in one cut.
std::vector<ColoredVertex> triangles(const RoadMesh& road, int cut) {
  std::vector<IndexRange> ranges;
  for (const RoadChunk& c : road.chunks) ranges.push_back(cutOf(c, cut));
  return corners(road, ranges);
}

// Each surface triangle of a road along z: where along the road (z), how wide across (x) and how
// long along it.
struct Piece {
  float z, width, length;
};
// Width and length are extents along world x and z, so they mean across and along only for a road
// that runs along z. The colour is the default style's, so a road with another surface colour
// gives no pieces.
std::vector<Piece> surfacePieces(const std::vector<ColoredVertex>& t) {
  std::vector<Piece> out;
  for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
    if (!(t[k].color == RoadStyle{}.surfaceColor)) continue;
    Vec3 lo(t[k].position), hi(lo);
    for (std::size_t c = k + 1; c < k + 3; ++c) {
      lo = glm::min(lo, t[c].position);
      hi = glm::max(hi, t[c].position);
    }
    // The mean of the three corners places the triangle by its middle, so a long piece is not
    // judged by whichever end happens to come first.
    out.push_back({(t[k].position.z + t[k + 1].position.z + t[k + 2].position.z) / 3.0f, hi.x - lo.x, hi.z - lo.z});
  }
  return out;
}

TEST(RoadMesh, AStraightRoadLiesAcrossItsPathWithEdgesAndDashedLanes) {
  Spline straight;
  const Vec3 points[] = {{0, 2, 0}, {0, 2, 300}};
  straight.build(points, false);
  RoadStyle style;
  style.width = 20.0f;
  style.edgeWidth = 1.0f;
  style.laneCount = 4;
  style.markLength = 5.0f;
  style.markGap = 10.0f;
  style.vergeWidth = 30.0f;
  style.sectionLength = 3.0f;
  // Without a run-out the mesh is exactly as long as the path, which the section counts and the z
  // bounds below rely on.
  style.runOut = 0.0f;
  RoadMesh road;
  buildRoadMesh(straight, style, road);
  const std::vector<ColoredVertex> mesh = triangles(road, kFine);
  const std::size_t sections = 100;  // 300 / 3
  EXPECT_EQ(countColor(mesh, style.surfaceColor), sections * 6 * 6) << "the 18 units between the stripes in strips of 3";
  std::vector<std::vector<ColoredVertex>> cuts{mesh};
  // Band cuts: one band between the stripes, in pieces of 1, 4 and 16 sections (the last piece
  // of each chunk of 32 as long as what is left).
  const std::size_t pieces[] = {100, 25, 7};
  // The 100 sections fall into chunks of 32, 32, 32 and 4. Pieces of four give 8 + 8 + 8 + 1 = 25
  // and pieces of sixteen 2 + 2 + 2 + 1 = 7, because a piece does not run on into the next chunk.
  for (int k = 0; k < 3; ++k) {
    cuts.push_back(triangles(road, k));
    EXPECT_EQ(countColor(cuts.back(), style.surfaceColor), pieces[k] * 6) << "band cut " << k;
  }
  // Entry 0 is the fine cut, and entry k is band cut k - 1. Stripes and verges get coarser along
  // with the surface, one quad a side for each piece, but the dashes keep the same count in every
  // cut.
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const std::size_t n = k == 0 ? sections : pieces[k - 1];
    EXPECT_EQ(countColor(cuts[k], style.edgeColor), n * 12) << "one stripe each side";
    EXPECT_EQ(countColor(cuts[k], style.vergeColor), n * 12);
    EXPECT_EQ(countColor(cuts[k], style.markColor), 20u * 3u * 6u) << "20 dashes of 15 units on each of the three lane lines";
  }
  // Neighbouring pieces share their rows of points across the road: ten a row in a band cut (the
  // verges, stripes and surface a pair each), and four a dash.
  std::set<std::uint32_t> used;
  for (const RoadChunk& c : road.chunks)
    for (std::uint32_t k = c.bands[0].range.first; k < c.bands[0].range.first + c.bands[0].range.count; ++k)
      used.insert(road.indices[k]);
  // 100 sections have 101 rows of ten points, and 60 dashes have four points each: 1010 + 240 =
  // 1250. One row more than there are sections means that chunks share the row on their common
  // border too.
  EXPECT_EQ(used.size(), (sections + 1) * 10 + 60 * 4);
  for (const RoadChunk& c : road.chunks)
    for (const RoadBandCut& b : c.bands)
      EXPECT_NEAR(b.sag, 0.0f, 1e-3f) << "straight: the long pieces lie where the short ones do";

  // The cuts cover the same ground: the same area of surface.
  const auto surfaceArea = [&](const std::vector<ColoredVertex>& t) {
    // Half the length of the cross product of two edges is a triangle's area, whichever way round
    // it is wound. Gaps or doubled pieces in a cut would move the sum away from 18 x 300 = 5400.
    float area = 0.0f;
    for (std::size_t k = 0; k + 2 < t.size(); k += 3)
      if (t[k].color == style.surfaceColor)
        area += 0.5f * glm::length(glm::cross(t[k + 1].position - t[k].position, t[k + 2].position - t[k].position));
    return area;
  };
  for (const auto& cut : cuts) EXPECT_NEAR(surfaceArea(cut), 18.0f * 300.0f, 1.0f);

  for (const ColoredVertex& v : road.vertices) {
    EXPECT_NEAR(glm::length(v.normal - Vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_GE(v.position.z, -1e-3f);
    EXPECT_LE(v.position.z, 300.0f + 1e-3f);
    // Colour tells the parts apart. Half the width is 10, so the surface ends at 9, the stripe at
    // 10 and the verge at 10 + 30 = 40; whatever has none of these three colours is taken for a
    // mark.
    if (v.color == style.surfaceColor) {
      EXPECT_LE(std::fabs(v.position.x), 9.0f + 1e-4f) << "between the edge stripes";
      EXPECT_FLOAT_EQ(v.position.y, 2.0f);
    } else if (v.color == style.edgeColor) {
      EXPECT_GE(std::fabs(v.position.x), 9.0f - 1e-4f);
      EXPECT_LE(std::fabs(v.position.x), 10.0f + 1e-4f);
    } else if (v.color == style.vergeColor) {
      EXPECT_GE(std::fabs(v.position.x), 10.0f - 1e-4f);
      EXPECT_LE(std::fabs(v.position.x), 40.0f + 1e-4f);
      EXPECT_LT(v.position.y, 2.0f) << "the verge sits under the road";
    } else {
      EXPECT_GT(v.position.y, 2.0f) << "marks sit on the surface";
      const float lane = 18.0f / 4.0f;
      // Shifted to start at the inner edge of the stripe, where lane lines fall on multiples of 18
      // / 4 = 4.5. A vertex at x = 0 becomes 9, exactly the second multiple.
      const float x = v.position.x + 9.0f;
      const float nearest = std::round(x / lane) * lane;
      EXPECT_NEAR(x, nearest, style.markWidth * 0.5f + 1e-4f) << "marks sit on the lane lines";
    }
  }
}

TEST(RoadMesh, ABendKeepsTheWidthSquareToTheCurveAndAClosedLoopMeetsItself) {
  Spline loop;
  std::vector<Vec3> ring;
  for (int i = 0; i < 12; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
    ring.push_back({200.0f * std::cos(a), 0.0f, 200.0f * std::sin(a)});
  }
  loop.build(ring, true);
  RoadStyle style;
  // With no verge and a single lane only surface and stripes are left, so the radius check below
  // can hold every corner to half the road's width.
  style.vergeWidth = 0.0f;
  style.laneCount = 1;
  RoadMesh road;
  buildRoadMesh(loop, style, road);
  const std::vector<ColoredVertex> mesh = triangles(road, kFine);
  ASSERT_FALSE(mesh.empty());
  EXPECT_EQ(countColor(mesh, style.vergeColor), 0u);
  EXPECT_EQ(countColor(mesh, style.markColor), 0u) << "one lane has no lane lines";
  for (const ColoredVertex& v : mesh) {
    const float r = glm::length(Vec2(v.position.x, v.position.z));
    // The extra unit leaves room for a curve through twelve points that is not an exact circle.
    EXPECT_GT(r, 200.0f - style.width * 0.5f - 1.0f);
    EXPECT_LT(r, 200.0f + style.width * 0.5f + 1.0f);
  }
  // The last sections end where the first began.
  const Vec3 firstStart = mesh[0].position;
  bool closedUp = false;
  // Searches the last fiftieth of the corners for the very first corner's position. Any match will
  // do, as the order of corners within the closing section is not what is tested.
  for (std::size_t i = mesh.size() - mesh.size() / 50; i < mesh.size(); ++i)
    closedUp |= glm::length(mesh[i].position - firstStart) < 1e-2f;
  EXPECT_TRUE(closedUp);
}

TEST(RoadMesh, AnOpenRoadRunsOnStraightBeyondBothEnds) {
  Spline line;
  const Vec3 points[] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 200}};  // ends heading +z, then +x
  line.build(points, false);
  RoadStyle style;
  style.runOut = 60.0f;
  RoadMesh road;
  buildRoadMesh(line, style, road);
  const std::vector<ColoredVertex> mesh = triangles(road, 0);
  // Start beyond any position on the road, so the first surface vertex replaces them.
  float minZ = 1e9f, maxX = -1e9f;
  for (const ColoredVertex& v : mesh) {
    if (!(v.color == style.surfaceColor)) continue;
    minZ = std::min(minZ, v.position.z);
    maxX = std::max(maxX, v.position.x);
  }
  EXPECT_NEAR(minZ, -60.0f, 0.5f) << "behind the start, along the start's direction";
  // The end's position and heading are read from the curve itself, because the spline need not
  // arrive exactly along the last two points.
  const PathSample last = line.sampleAtDistance(line.length());
  EXPECT_GT(maxX, (last.position + last.direction * 60.0f).x - 1.0f) << "past the end, along the end's direction";
  bool dashBehindStart = false;
  // The margin of 10 keeps a dash lying at the start of the path from passing for one in the
  // run-out.
  for (const ColoredVertex& v : mesh) dashBehindStart |= v.color == style.markColor && v.position.z < -10.0f;
  EXPECT_TRUE(dashBehindStart);
}

TEST(RoadMesh, ChunksCoverTheTrianglesInOrderInBothCutsAndBoundThem) {
  Spline loop;
  const Vec3 points[] = {{0, 0, 0}, {300, 5, 200}, {0, -5, 400}, {-300, 0, 200}};
  loop.build(points, true);
  RoadMesh road;
  buildRoadMesh(loop, RoadStyle{}, road);
  ASSERT_GT(road.chunks.size(), 3u);
  // Carried across both loops, this pins the layout of the index list: the fine ranges of all
  // chunks, then the ranges of each band cut in turn. Neighbouring chunks in the same cut
  // therefore have adjoining ranges, which can be joined into one.
  std::uint32_t next = 0;
  for (int cut = kFine; cut < 3; ++cut)
    for (const RoadChunk& c : road.chunks) {
      const IndexRange& r = cutOf(c, cut);
      EXPECT_EQ(r.first, next) << "contiguous, in order, one cut after the other";
      EXPECT_GT(r.count, 0u);
      EXPECT_EQ(r.count % 3, 0u);
      next = r.first + r.count;
      // The sphere has to enclose a chunk's corners in all four cuts, since the chunk has one
      // centre and radius whichever cut is drawn.
      for (const ColoredVertex& v : corners(road, {r})) EXPECT_LE(glm::length(v.position - c.centre), c.radius + 1e-3f);
    }
  // No index may lie outside the chunks' ranges.
  EXPECT_EQ(next, road.indices.size());
  for (const std::uint32_t i : road.indices) EXPECT_LT(i, road.vertices.size());
}

TEST(RoadMesh, NothingForAnEmptyCurveOrAZeroWidth) {
  Spline empty;
  RoadMesh mesh;
  // Leftover vertices show that a build with nothing to make clears the mesh it is given and does
  // not leave the old road in place.
  mesh.vertices.resize(5);
  buildRoadMesh(empty, RoadStyle{}, mesh);
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.indices.empty());
  EXPECT_TRUE(mesh.chunks.empty());
  Spline line;
  const Vec3 points[] = {{0, 0, 0}, {0, 0, 50}};
  line.build(points, false);
  RoadStyle flat;
  flat.width = 0.0f;
  buildRoadMesh(line, flat, mesh);
  EXPECT_TRUE(mesh.vertices.empty());
}

TEST(RoadMesh, ARoadTooBigToHoldIsRefusedBeforeAnythingIsAllocated) {
  // Within what content allows: two points 200,000 apart, and a road of every width.
  Spline line;
  const Vec3 points[] = {{0, 0, -100000}, {0, 0, 100000}};
  line.build(points, false);
  // Each style drives a different count up. Sections of 0.1 over 200,000 units make 2 million of
  // them, a width of 1e6 in strips of at most 3 needs some 333,000 strips a section, and dashes of
  // 0.1 without gaps make 2 million on each lane line.
  RoadStyle fine;
  fine.sectionLength = 0.1f;
  RoadStyle wide;
  wide.width = 1e6f;
  RoadStyle marked;
  marked.laneCount = RoadStyle::kMaxLanes;
  marked.markLength = 0.1f;
  marked.markGap = 0.0f;
  for (const RoadStyle* style : {&fine, &wide, &marked}) {
    // A new mesh for each style, so a capacity of zero afterwards shows that this build reserved
    // nothing before it threw.
    RoadMesh mesh;
    EXPECT_THROW(buildRoadMesh(line, *style, mesh), std::length_error);
    EXPECT_EQ(mesh.vertices.capacity(), 0u);
    EXPECT_EQ(mesh.indices.capacity(), 0u);
  }
  Spline long20km;
  const Vec3 ends[] = {{0, 0, 0}, {0, 0, 20000}};
  long20km.build(ends, false);
  RoadMesh road;
  buildRoadMesh(long20km, RoadStyle{}, road);  // a long road of the default look still fits
  EXPECT_FALSE(road.vertices.empty());
}

constexpr const char* kRoads = R"(
  {"name": "Main", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 400]]},
                                   {"type": "RoadSurface", "width": 30, "laneCount": 2}]},
  {"name": "Tutorial", "components": [{"type": "Path", "points": [[50, 0, 0], [50, 0, 400]]}]},
  {"name": "Car", "components": [{"type": "PathFollower", "path": "Main/Path", "followSpeed": 10}]})";

// A replace of length 0 inserts the id in front of the name, and the last one swaps the whole
// quoted path for a reference to that id. If a searched text is not in kRoads, find returns npos
// and replace throws, so the two have to change together.
std::string roads() {
  // Paths are referenced by their objects' ids.
  std::string s = kRoads;
  s.replace(s.find(R"("name": "Main")"), 0, R"("id": "main", )");
  s.replace(s.find(R"("name": "Tutorial")"), 0, R"("id": "tutorial", )");
  s.replace(s.find(R"("Main/Path")"), std::string(R"("Main/Path")").size(), R"("@main")");
  return s;
}

TEST(SceneCollector, OnlyRoadsThatCarsRideAreDrawnAndEachIsBuiltOnce) {
  RenderScene scene(roads());
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  ASSERT_EQ(list.roads.size(), 1u) << "nobody drives on the tutorial path";
  const RoadMesh* main = list.roads[0];
  ASSERT_FALSE(main->vertices.empty());
  for (const ColoredVertex& v : main->vertices) {
    if (v.color == RoadStyle{}.surfaceColor) {
      EXPECT_LE(std::fabs(v.position.x), 15.0f) << "the RoadSurface's width";
    }
  }

  // Copied out, so the later comparison does not depend on the mesh staying untouched by the
  // collects in between.
  const std::uint64_t version = main->version;
  for (int i = 0; i < 5; ++i) {
    scene.world.frame(1.0f / 60.0f);
    collector.collect(scene.world, list);
  }
  // Six collects with an unchanged path and style amount to one build.
  EXPECT_EQ(collector.roadBuilds(), 1u);
  EXPECT_EQ(list.roads[0]->version, version) << "a steady road is not rebuilt";

  // The car switches to the other path.
  auto& follower = *scene.root("Car").getComponent<PathFollower>();
  // Tutorial has no RoadSurface, so this also shows that a ridden path without one is drawn in the
  // default style. Its first vertex is the verge's outer edge, at 50 - 18 - 60 = -28.
  follower.setPath(scene.root("Tutorial").getComponent<Path>());
  collector.collect(scene.world, list);
  ASSERT_EQ(list.roads.size(), 1u);
  EXPECT_NEAR(list.roads[0]->vertices[0].position.x, 50.0f - 18.0f - 60.0f, 1e-3f) << "default style: width 36, verge 60";
  EXPECT_EQ(collector.roadBuilds(), 2u);
}

TEST(SceneCollector, ARoadIsRebuiltWhenItsPathOrStyleChangesAndHiddenByADisabledSurface) {
  RenderScene scene(roads());
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  const std::uint64_t first = list.roads.at(0)->version;

  Path& path = *scene.root("Main").getComponent<Path>();
  path.points.push_back({0, 0, 800});
  // The points are edited directly and the curve is then rebuilt, before the collector looks at
  // the path again.
  path.rebuild();
  collector.collect(scene.world, list);
  EXPECT_NE(list.roads.at(0)->version, first);
  EXPECT_NEAR(list.roads[0]->vertices.back().position.z, 800.0f + RoadStyle{}.runOut, 20.0f) << "the longer road";

  auto& surface = *scene.root("Main").getComponent<RoadSurface>();
  const std::uint64_t second = list.roads[0]->version;
  // Nothing tells the collector about this change; it has to notice the new colour by itself on
  // the next collect.
  surface.surfaceColor = {1, 0, 1, 1};
  collector.collect(scene.world, list);
  EXPECT_NE(list.roads.at(0)->version, second);
  EXPECT_GT(countColor(list.roads[0]->vertices, {1, 0, 1, 1}), 0u);
  // One build at first, one for the longer path and one for the new colour.
  EXPECT_EQ(collector.roadBuilds(), 3u);

  // A disabled surface hides the road although the car still rides it, unlike a path with no
  // surface at all, which gets the default look.
  surface.setEnabled(false);
  collector.collect(scene.world, list);
  EXPECT_TRUE(list.roads.empty());
  // The object goes inactive before the surface is enabled again, so the surface can no longer be
  // what hides the road.
  scene.root("Main").setActive(false);
  surface.setEnabled(true);
  collector.collect(scene.world, list);
  EXPECT_TRUE(list.roads.empty()) << "an inactive path shows no road";
}

// There is no RoadSurface, so the default style applies. The camera stands a quarter of the way
// along, leaving road behind it and beyond its view to be left out. The list ends without a comma
// so that a test can append further objects.
constexpr const char* kLongRoad = R"(
    {"id": "road", "name": "Road", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 4000]]}]},
    {"name": "Car", "components": [{"type": "PathFollower", "path": "@road"}]},
    {"name": "Camera", "position": [0, 6, 1000], "components": [{"type": "Camera", "farClip": 3000}]})";

TEST(SceneCollector, AFrameDrawsOnlyTheStretchOfRoadTheCameraSees) {
  RenderScene scene(kLongRoad);
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  ASSERT_EQ(list.roads.size(), 1u);
  const RoadMesh& road = *list.roads[0];
  float lo = 1e9f, hi = -1e9f;
  // The ranges index into the road's own index list, so expanding them gives exactly the triangles
  // this frame would draw.
  const std::vector<ColoredVertex> shown = corners(road, list.roadRanges);
  for (const ColoredVertex& v : shown) {
    lo = std::min(lo, v.position.z);
    hi = std::max(hi, v.position.z);
  }
  EXPECT_LE(list.roadRanges.size(), 2u) << "one stretch ahead: pieces of four sections up to the fog's start, of sixteen past it";
  // Measured against the cut with pieces of one section, the shown corners must come to less than
  // a third of the whole road.
  EXPECT_LT(shown.size(), triangles(road, 0).size() / 3);
  for (const Piece& piece : surfacePieces(shown)) {
    EXPECT_GT(piece.width, 30.0f) << "no light: the surface in one band";
    // Four sections of 3 units make a piece of 12, so anything shorter than 11 would mean that
    // single sections were drawn.
    EXPECT_GT(piece.length, 11.0f) << "straight: in long pieces, even near the camera";
  }
  // A chunk of 32 sections is about 96 units long, so the margins of 200 here and past the fog
  // leave room for chunks drawn whole.
  EXPECT_GT(lo, 1000.0f - 200.0f) << "little behind the camera";
  EXPECT_GT(hi, 1000.0f + list.fogEnd - 10.0f) << "up to the end of the fog";
  EXPECT_LT(hi, 1000.0f + list.fogEnd + 200.0f) << "nothing lost in the fog";
  EXPECT_EQ(list.batchCount(), 1u) << "the road's stretches in one draw call";

  scene.root("Camera").transform().setPosition({0, 300, 1000});
  scene.root("Camera").transform().setWorldAngles({-90, 0, 0});  // looking at the sky
  // The list still holds the previous view, so the collect has to empty the ranges as well as add
  // none.
  collector.collect(scene.world, list);
  EXPECT_TRUE(list.roadRanges.empty());
  EXPECT_EQ(list.batchCount(), 0u);
}

TEST(SceneCollector, TheRoadIsCutIntoStripsOnlyWhereALightReachesIt) {
  RenderScene scene(std::string(kLongRoad) + R"(,
    {"name": "Lamp", "position": [0, 3, 1150], "components": [{"type": "Light", "range": 12}]})");
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  ASSERT_EQ(list.roads.size(), 1u);
  const RoadMesh& road = *list.roads[0];
  // Around the lamp the surface is in strips of at most 3 units, far from it one band a section.
  float widestNear = 0.0f, narrowestFar = 1e9f;
  for (const Piece& piece : surfacePieces(corners(road, list.roadRanges))) {
    // Pieces are judged within the lamp's range of 12 and more than 200 away from it. Those in
    // between are left out, because a lit chunk turns to strips over its whole length.
    if (std::fabs(piece.z - 1150.0f) < 12.0f) widestNear = std::max(widestNear, piece.width);
    if (std::fabs(piece.z - 1150.0f) > 200.0f) narrowestFar = std::min(narrowestFar, piece.width);
  }
  EXPECT_LE(widestNear, 3.0f) << "strips under the light";
  EXPECT_GT(narrowestFar, 30.0f) << "one band far from it";
  // Adjoining ranges of the same cut count as one, so the number of ranges grows with the changes
  // of cut and not with the number of chunks.
  EXPECT_EQ(list.roadRanges.size(), 3u) << "bands, strips around the lamp, bands again";
}

TEST(RoadMesh, LongPiecesStrayOnABendAndAreRefusedOverACrestWhereTheyWouldCoverTheMarks) {
  Spline bend, crest;
  const Vec3 bendPoints[] = {{0, 0, 0}, {40, 0, 300}, {160, 0, 560}};
  const Vec3 crestPoints[] = {{0, 0, 0}, {0, 20, 100}, {0, 0, 200}};
  bend.build(bendPoints, false);
  crest.build(crestPoints, false);
  RoadStyle style;
  style.runOut = 0.0f;
  RoadMesh road;
  buildRoadMesh(bend, style, road);
  // The largest sag of any chunk in each band cut, whose pieces are 1, 4 and 16 sections long.
  float most[3] = {0.0f, 0.0f, 0.0f};
  for (const RoadChunk& c : road.chunks)
    for (std::size_t k = 0; k < 3; ++k) most[k] = std::max(most[k], c.bands[k].sag);
  EXPECT_EQ(most[0], 0.0f) << "pieces of one section are the sections";
  EXPECT_GT(most[1], 0.01f);
  // Pieces of sixteen sections are four times as long as pieces of four, so a square law gives
  // about 16 times the sag. Asking for 8 leaves half of that as slack.
  EXPECT_GT(most[2], 8.0f * most[1]) << "the sag grows with the square of the length";
  EXPECT_LT(most[2], 3.0f);
  buildRoadMesh(crest, style, road);
  bool refused = false;
  // A refused cut carries an infinite sag, which no finite limit on sag can admit.
  for (const RoadChunk& c : road.chunks) refused |= std::isinf(c.bands[1].sag);
  EXPECT_TRUE(refused);
}

TEST(SceneCollector, ABendIsDrawnInShortPiecesNearTheCameraAndLongOnesFarAway) {
  // A circle of radius 1100 round the origin; the camera on it, looking along it.
  std::string points;
  for (int i = 0; i < 96; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 96.0f;
    // The first point opens without a comma, and each later one brings its own separator, so the
    // list stays valid JSON.
    points += (i ? ", [" : "[") + std::to_string(1100.0f * std::cos(a)) + ", 0, " + std::to_string(1100.0f * std::sin(a)) + "]";
  }
  RenderScene scene(R"({"id": "road", "name": "Road", "components": [{"type": "Path", "closed": true, "points": [)" + points +
                    R"(]}]},
    {"name": "Car", "components": [{"type": "PathFollower", "path": "@road"}]},
    {"name": "Camera", "position": [1100, 8, 0], "components": [{"type": "Camera", "farClip": 3000}]})");
  SceneCollector collector;
  DrawList list;
  collector.collect(scene.world, list);
  ASSERT_EQ(list.roads.size(), 1u);
  // The surface's pieces run 3 units along the road in sections, 12 in the far cut's pieces.
  float longestNear = 0.0f, shortestFar = 1e9f;
  const std::vector<ColoredVertex> shown = corners(*list.roads[0], list.roadRanges);
  for (std::size_t k = 0; k + 2 < shown.size(); k += 3) {
    if (!(shown[k].color == RoadStyle{}.surfaceColor)) continue;
    const Vec3 a = shown[k].position, b = shown[k + 1].position, c = shown[k + 2].position;
    // The road turns, so extents along the axes no longer measure a piece. With no light the
    // surface is one wide band, and a triangle's shortest side is then its length along the road.
    const float shortest = std::min({glm::length(b - a), glm::length(c - a), glm::length(c - b)});
    const float from = glm::length(a - Vec3(1100, 8, 0));
    // The stretch between 60 and 420 units is not judged, as the change from short pieces to
    // longer ones falls somewhere in it.
    if (from < 60.0f) longestNear = std::max(longestNear, shortest);
    if (from > 420.0f) shortestFar = std::min(shortestFar, shortest);
  }
  EXPECT_LT(longestNear, 4.0f);
  // The shortest far piece must be about four sections, 4 x 3 = 12. Single sections would bring it
  // down to 3, and pieces of sixteen alone would put it near 48.
  EXPECT_GT(shortestFar, 10.0f);
  EXPECT_LT(shortestFar, 13.0f);
}

TEST(RoadSurface, ContentRefusesNegativeSizes) {
  auto content = ContentLibrary::fromText(R"({"startScene": "S"})", {{"S", R"({"objects": [{"name": "Road", "components": [
                                             {"type": "Path", "points": [[0, 0, 0], [0, 0, 10]]},
                                             {"type": "RoadSurface", "width": -3, "laneCount": 0}]}]})"}},
                                          {});
  std::string all;
  // Both bad values sit in one component, and joining all the messages shows that the first error
  // does not keep the second from being reported. A width of exactly 0 is within the stated limit,
  // and buildRoadMesh answers it with an empty mesh.
  for (const ContentError& e : content->validate()) all += e.format() + "\n";
  EXPECT_NE(all.find("Road: RoadSurface.width: must be at least 0"), std::string::npos) << all;
  EXPECT_NE(all.find("Road: RoadSurface.laneCount: must be at least 1"), std::string::npos) << all;
}

}  // namespace
}  // namespace engine
