#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {

// What one frame draws, collected from the scene without touching GL. The GL renderer turns
// each list into one draw call.
enum class PrimitiveShape : std::uint8_t { Box = 0, Sphere = 1, Cylinder = 2 };
inline constexpr std::size_t kPrimitiveShapeCount = 3;

struct MeshInstance {
  Mat4 model{1.0f};
  Color color;
};

struct ColoredVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Color color;
};

// A glyph or a solid rectangle corner. uv.x < 0 marks a solid (untextured) vertex.
struct QuadVertex {
  Vec3 position{0.0f};
  Vec2 uv{-1.0f, -1.0f};
  Color color;
};

struct PointLightInfo {
  Vec3 position{0.0f};
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;
};

struct DrawList {
  bool hasCamera = false;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Color sky{0.45f, 0.68f, 0.92f, 1.0f};
  Vec2 screenSize{1080.0f, 1920.0f};

  std::array<std::vector<MeshInstance>, kPrimitiveShapeCount> meshes;
  std::vector<ColoredVertex> road;       // triangles
  std::vector<QuadVertex> worldText;     // triangles, world space
  std::vector<QuadVertex> ui;            // triangles, screen pixels (origin bottom left)
  std::vector<PointLightInfo> lights;
  // A brief flash over the whole screen (desktop stand-in for a vibration), 0 when none.
  float flash = 0.0f;

  void clear() {
    hasCamera = false;
    for (auto& m : meshes) m.clear();
    road.clear();
    worldText.clear();
    ui.clear();
    lights.clear();
    flash = 0.0f;
  }
};

}  // namespace engine
