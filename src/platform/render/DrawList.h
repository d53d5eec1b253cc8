#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/shape/PrimitiveMesh.h"

namespace engine {

// What one frame draws, collected from the scene without touching GL. The GL renderer turns
// each list into one draw call.
inline constexpr std::size_t kPrimitiveShapeCount = 3;  // box, sphere, cylinder
// Point lights one frame shades with; the collector keeps the ones nearest the camera.
inline constexpr std::size_t kMaxLights = 8;
// A light reaching this far or farther changes too little across a shape's face to be worth
// shading per pixel there: it is shaded per vertex. Shorter lights light shapes per pixel.
inline constexpr float kVertexLightRange = 100.0f;

struct MeshInstance {
  Mat4 model{1.0f};
  Color color;
};

// A sphere around the unit shape placed by `model` has this radius about model's origin: its
// corners are at most half of each axis' length from its centre.
inline float unitShapeRadius(const Mat4& model) {
  return 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) + glm::length(Vec3(model[2])));
}

struct ColoredVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Color color;
};

// A glyph or a solid rectangle corner. uv.x < 0 marks a solid (untextured) vertex; `page` is the
// glyph's atlas page.
struct QuadVertex {
  Vec3 position{0.0f};
  Vec2 uv{-1.0f, -1.0f};
  Color color;
  float page = 0.0f;
};

struct PointLightInfo {
  Vec3 position{0.0f};
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;
};

// Indices [first, first + count) of an index list.
struct IndexRange {
  std::uint32_t first = 0, count = 0;
};

// One way a road chunk's surface is laid in a single band across: pieces up to `pieceLength`
// long, straying from the sections under them by at most `sag` (infinite where they would cover
// the lane marks).
struct RoadBandCut {
  IndexRange range;
  float sag = 0.0f;
  float pieceLength = 0.0f;
};

// A stretch of a road's triangles in several cuts, and the box and sphere round its vertices.
// `fine` cuts the surface across into strips, so a light of short reach shows as a pool when lit
// per vertex. The band cuts lay it as one band, the same picture where no light reaches (the rest
// of the road's light does not change across it): in every section, then in pieces of
// kRoadBandStrides sections, which look the same where their sag is well under a pixel.
inline constexpr int kRoadBandStrides[] = {1, 4, 16};
struct RoadChunk {
  IndexRange fine;
  std::array<RoadBandCut, std::size(kRoadBandStrides)> bands;
  Vec3 centre{0.0f}, extent{0.0f};  // the box: centre and half size
  float radius = 0.0f;
};

// A road's triangles, built once per path version and kept by the collector. `version` is unique
// over all builds, so the renderer uploads a road again only when it was rebuilt. Each cut of all
// chunks has its own block of vertices and of indices, in chunk order, so neighbouring chunks of
// the same cut draw as one run over few vertices.
struct RoadMesh {
  static constexpr int kSectionsPerChunk = 32;
  std::vector<ColoredVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  std::vector<RoadChunk> chunks;       // in order along the road
  std::uint64_t version = 0;
};

struct DrawList {
  bool hasCamera = false;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Color sky{0.45f, 0.68f, 0.92f, 1.0f};
  Vec2 screenSize{1080.0f, 1920.0f};
  // Distances from the camera where fog starts and where it hides everything in the sky colour.
  float fogStart = 120.0f;
  float fogEnd = 600.0f;

  std::array<std::vector<MeshInstance>, kPrimitiveShapeCount> meshes;  // by PrimitiveShape
  std::vector<const RoadMesh*> roads;                                  // owned by the collector; valid until its next collect
  // The stretches of the roads the camera can see: ranges of the roads' index lists laid end to
  // end in the order of `roads`.
  std::vector<IndexRange> roadRanges;
  std::vector<QuadVertex> worldText;  // triangles, world space
  // World-space labels turned into screen pixels (origin bottom left), drawn over the 3D scene.
  std::vector<QuadVertex> labels;
  std::vector<Rect> labelBoxes;            // each label's box on screen, oldest label first
  std::vector<std::uint32_t> labelStarts;  // where each label's triangles begin in `labels`, same order
  std::vector<QuadVertex> ui;              // triangles, screen pixels (origin bottom left)
  std::vector<PointLightInfo> lights;      // at most kMaxLights
  // A brief flash at the screen's edges (desktop stand-in for a vibration), 0 when none; its
  // quads are at the end of `ui`.
  float flash = 0.0f;
  // Screen pixels the 3D view is shifted by (the shake of a vibration).
  Vec2 shake{0.0f};

  std::vector<MeshInstance>& instances(PrimitiveShape shape) { return meshes[static_cast<std::size_t>(shape)]; }
  const std::vector<MeshInstance>& instances(PrimitiveShape shape) const { return meshes[static_cast<std::size_t>(shape)]; }

  // Draw calls the renderer makes for this list: one per non-empty batch; nothing 3D without a
  // camera. The road's visible stretches are one batch, the labels and the UI another.
  std::size_t batchCount() const {
    const bool overlay = !ui.empty() || (hasCamera && !labels.empty());
    std::size_t n = overlay ? 1 : 0;
    if (!hasCamera) return n;
    for (const auto& m : meshes) n += m.empty() ? 0 : 1;
    return n + (roadRanges.empty() ? 0 : 1) + (worldText.empty() ? 0 : 1);
  }

  void clear() {
    hasCamera = false;
    for (auto& m : meshes) m.clear();
    roads.clear();
    roadRanges.clear();
    worldText.clear();
    labels.clear();
    labelBoxes.clear();
    labelStarts.clear();
    ui.clear();
    lights.clear();
    flash = 0.0f;
    shake = Vec2(0.0f);
  }
};

}  // namespace engine
