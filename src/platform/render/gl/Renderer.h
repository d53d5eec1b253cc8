#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/SceneBuffer.h"
#include "platform/render/gl/Shader.h"

namespace engine {

class Font;

// Draws a DrawList with a handful of draw calls: one instanced call per primitive shape, one for
// the visible stretches of road (the roads' vertices stay in one buffer until rebuilt), one each
// for world-space texts (none when they are all out of view) and for labels with the UI (two,
// solid quads apart, where that looks the same and the frame stays within kMostDrawCalls).
// Opaque shapes first, then blended texts, labels over the scene, and the UI. Needs a current GL
// ES 3 context.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  // Sets the shaders compiling in the current context now, for the next renderer made to take:
  // the driver works on them while the caller loads what the renderer will draw.
  static void prepareShaders();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The glyph atlas used by texts and the UI, every page of it. Throws std::runtime_error for a
  // font with more pages than the renderer takes.
  void setFont(const Font& font);
  // Draws into the fit's game area; the rest of the screen is black bars. Below a `sceneScale` of
  // 1 the 3D scene (world-space texts with it) is drawn at that share of the area's pixels per
  // side and stretched over it; labels and the UI are drawn at the screen's own pixels.
  void render(const DrawList& list, const ScreenFit& fit, float sceneScale = 1.0f);
  int drawCallsLastFrame() const { return drawCalls_; }
  // The calls a frame may reach by drawing the overlay's solid quads apart.
  static constexpr int kMostDrawCalls = 6;
  // The GL driver's name and version, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6".
  std::string driver() const;
  // The driver rasterises on the CPU (Mesa's llvmpipe or softpipe, SwiftShader): a smaller buffer
  // stretched over the screen costs it more than the pixels it saves.
  bool drawsInSoftware() const;

  // The GL context was lost (a browser can take it away): its objects are gone with it, so the
  // renderer deletes none of them when destroyed. Make a new renderer for the new context.
  void abandonContext();

  // RGBA pixels of the current framebuffer, top row first.
  std::vector<std::uint8_t> readPixels(int width, int height) const;

 private:
  struct ShapeMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct PrimitiveBuffers {
    std::array<ShapeMesh, kShapeDetails> cuts;  // by ShapeDetail, sharing the instances
    GLuint instances = 0;
    std::size_t instanceCapacity = 0;
  };
  void drawPrimitives(const DrawList& list);
  void pointAtInstances(std::size_t offset);
  bool inPixelLightReach(const Mat4& model) const;
  bool smallOnScreen(PrimitiveShape shape, const Mat4& model) const;
  std::vector<MeshInstance> sorted_;  // this frame's instances of one shape, vertex-lit ones first
  void drawRoad(const DrawList& list);
  struct QuadBatch {
    GLuint vao = 0, vertices = 0;
    std::size_t capacity = 0;
  };
  void drawQuads(const Shader& shader, QuadBatch& batch, const std::vector<QuadVertex>& quads, const Mat4& matrix,
                 bool depthTest);
  void drawOverlay(const DrawList& list, const Mat4& screen);
  void sortLights(const DrawList& list);
  void setSceneUniforms(const Shader& shader, const DrawList& list, const Mat4& viewProjection);

  std::unique_ptr<Shader> vertexLit_;  // every light per vertex: the road
  std::unique_ptr<Shader> pixelLit_;   // the shapes: short lights per pixel on those they reach
  std::unique_ptr<Shader> quad_;
  std::unique_ptr<Shader> solidQuad_;  // quads without a glyph: no atlas to sample
  // The four above, for what is done to each alike.
  std::array<Shader*, 4> shaders() const { return {vertexLit_.get(), pixelLit_.get(), quad_.get(), solidQuad_.get()}; }
  std::array<PrimitiveBuffers, kPrimitiveShapeCount> primitives_;
  GLuint roadVao_ = 0, roadVertices_ = 0, roadIndexBuffer_ = 0;
  std::size_t roadCapacity_ = 0, roadIndexCapacity_ = 0;
  std::vector<std::uint64_t> roadVersions_;      // the roads in the vertex buffer, in order
  std::vector<std::uint32_t> roadIndices_;       // their index lists end to end, into that buffer
  std::vector<std::uint32_t> roadFrameIndices_;  // this frame's visible stretches
  QuadBatch worldText_, ui_, solidUi_;
  std::vector<QuadVertex> overlay_;          // this frame's labels, shaken, then the UI
  std::vector<QuadVertex> solids_, glyphs_;  // the overlay split, where drawing the solids first looks the same
  std::vector<Vec4> glyphBoxes_;
  SceneBuffer scene_;
  struct Lights {
    std::array<Vec3, kMaxLights> positions{}, colors{};
    std::array<float, kMaxLights> ranges{};
    int count = 0, far = 0;  // [0, far) shaded per vertex, [far, count) per pixel
  } lights_;                 // this frame's
  struct View {
    Mat4 viewProjection{1.0f};
    float focalPixels = 1.0f;     // pixels a unit spans on screen one unit in front of the camera
  } view_;                        // this frame's
  GLuint atlas_ = 0;              // texture array, one layer per page
  std::vector<Vec2> pageScales_;  // part of its layer each page fills
  int drawCalls_ = 0;
  bool abandoned_ = false;
};

}  // namespace engine
