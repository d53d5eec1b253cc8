#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/gl/RendererParts.h"
#include "platform/text/Font.h"

namespace engine {

void growBuffer(GLuint buffer, std::size_t& capacity, std::size_t needed, GLenum target) {
  glBindBuffer(target, buffer);
  if (needed > capacity) {
    capacity = std::max(needed, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
}

void refillBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes, GLenum target) {
  glBindBuffer(target, buffer);
  capacity = std::max(bytes, bytes > capacity ? capacity * 2 : capacity);
  // New storage each frame: the last frame's draws may still read the old one, and a software GL
  // would wait for them to finish before letting it be written.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

namespace {

struct ShaderSet {
  std::unique_ptr<Shader> vertexLit, pixelLit, quad, solidQuad;
};

ShaderSet makeShaders() { return {makeVertexLitShader(), makePixelLitShader(), makeQuadShader(), makeSolidQuadShader()}; }

// The shaders prepareShaders set going, until a renderer takes them. Never destroyed: a set no
// renderer took would outlive its context.
std::optional<ShaderSet>& prepared() {
  static auto* shaders = new std::optional<ShaderSet>;
  return *shaders;
}

}  // namespace

void Renderer::prepareShaders() {
  if (!prepared()) prepared() = makeShaders();
  glFlush();
}

Renderer::Renderer() {
  const auto install = [this](ShaderSet set) {
    vertexLit_ = std::move(set.vertexLit);
    pixelLit_ = std::move(set.pixelLit);
    quad_ = std::move(set.quad);
    solidQuad_ = std::move(set.solidQuad);
  };
  const bool tookPrepared = prepared().has_value();
  install(tookPrepared ? std::move(*prepared()) : makeShaders());
  prepared().reset();
  // The driver compiles the shaders while the meshes are built; their results are asked last.
  glFlush();
  for (std::size_t s = 0; s < kPrimitiveShapeCount; ++s) {
    auto& p = primitives_[s];
    glGenBuffers(1, &p.instances);
    for (std::size_t d = 0; d < kShapeDetails; ++d) {
      ShapeMesh& cut = p.cuts[d];
      const IndexedMesh mesh = primitiveMesh(static_cast<PrimitiveShape>(s), static_cast<ShapeDetail>(d));
      cut.indexCount = static_cast<GLsizei>(mesh.indices.size());
      glGenVertexArrays(1, &cut.vao);
      glBindVertexArray(cut.vao);
      glGenBuffers(1, &cut.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, cut.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                   GL_STATIC_DRAW);
      glGenBuffers(1, &cut.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cut.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glVertexAttrib4f(2, 1, 1, 1, 1);
      glBindBuffer(GL_ARRAY_BUFFER, p.instances);
      for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      pointAtInstances(0);
    }
  }

  glGenVertexArrays(1, &roadVao_);
  glBindVertexArray(roadVao_);
  glGenBuffers(1, &roadVertices_);
  glGenBuffers(1, &roadIndexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, roadIndexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, roadVertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(offsetof(ColoredVertex, color)));

  for (QuadBatch* batch : {&worldText_, &ui_, &solidUi_}) {
    glGenVertexArrays(1, &batch->vao);
    glBindVertexArray(batch->vao);
    glGenBuffers(1, &batch->vertices);
    glBindBuffer(GL_ARRAY_BUFFER, batch->vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, page)));
  }
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
  const std::uint8_t blank = 0;
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, 1, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  pageScales_.assign(kMaxAtlasPages, Vec2(1.0f));
  const auto check = [this] {
    for (const Shader* shader : shaders()) shader->check();
  };
  try {
    check();
  } catch (const std::runtime_error&) {
    if (!tookPrepared) throw;
    // Prepared in a context lost since: their names mean nothing here, or another object, so they
    // are let go without deleting and made again in this one (a real fault fails again).
    for (Shader* shader : shaders()) shader->abandon();
    install(makeShaders());
    check();
  }
}

Renderer::~Renderer() {
  if (abandoned_) return;
  for (auto& p : primitives_) {
    for (ShapeMesh& cut : p.cuts) {
      glDeleteBuffers(1, &cut.vertices);
      glDeleteBuffers(1, &cut.indices);
      glDeleteVertexArrays(1, &cut.vao);
    }
    glDeleteBuffers(1, &p.instances);
  }
  glDeleteBuffers(1, &roadVertices_);
  glDeleteBuffers(1, &roadIndexBuffer_);
  glDeleteVertexArrays(1, &roadVao_);
  for (QuadBatch* batch : {&worldText_, &ui_, &solidUi_}) {
    glDeleteBuffers(1, &batch->vertices);
    glDeleteVertexArrays(1, &batch->vao);
  }
  glDeleteTextures(1, &atlas_);
}

void Renderer::abandonContext() {
  abandoned_ = true;
  for (Shader* shader : shaders()) shader->abandon();
  scene_.abandon();
}

void Renderer::setFont(const Font& font) {
  const auto& pages = font.pages();
  if (pages.empty()) return;
  if (pages.size() > static_cast<std::size_t>(kMaxAtlasPages))
    throw std::runtime_error("the font '" + font.name() + "' needs " + std::to_string(pages.size()) +
                             " atlas pages; the renderer takes " + std::to_string(kMaxAtlasPages) +
                             " (use a smaller atlas size or fewer characters)");
  int width = 1, height = 1;
  for (const AtlasPage& page : pages) {
    width = std::max(width, page.width);
    height = std::max(height, page.height);
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, width, height, static_cast<GLsizei>(pages.size()), 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  // Layers are as large as the largest page; the rest of a smaller page's layer stays unused.
  std::vector<std::uint8_t> layer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const AtlasPage& page = pages[p];
    std::fill(layer.begin(), layer.end(), std::uint8_t{0});
    for (int y = 0; y < page.height; ++y)
      std::copy_n(page.pixels.begin() + static_cast<std::ptrdiff_t>(y) * page.width, page.width,
                  layer.begin() + static_cast<std::ptrdiff_t>(y) * width);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(p), width, height, 1, GL_RED, GL_UNSIGNED_BYTE,
                    layer.data());
    pageScales_[p] = Vec2(static_cast<float>(page.width) / static_cast<float>(width),
                          static_cast<float>(page.height) / static_cast<float>(height));
  }
}

void Renderer::sortLights(const DrawList& list) {
  // Far-reaching lights first (shaded per vertex), then the short ones (per pixel).
  lights_.count = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const PointLightInfo& l : list.lights) {
      if (lights_.count == static_cast<int>(kMaxLights)) break;
      if ((l.range >= kVertexLightRange) != (pass == 0)) continue;
      const auto i = static_cast<std::size_t>(lights_.count++);
      lights_.positions[i] = l.position;
      lights_.colors[i] = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
      lights_.ranges[i] = l.range;
    }
    if (pass == 0) lights_.far = lights_.count;
  }
}

void Renderer::setSceneUniforms(const Shader& shader, const DrawList& list, const Mat4& viewProjection) {
  shader.use();
  glUniformMatrix4fv(shader.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(shader.uniform("uCamera"), 1, glm::value_ptr(list.cameraPosition));
  glUniform4f(shader.uniform("uSky"), list.sky.r, list.sky.g, list.sky.b, 1.0f);
  glUniform2f(shader.uniform("uFog"), list.fogStart, list.fogEnd);
  const bool perPixel = &shader == pixelLit_.get();
  glUniform1i(shader.uniform("uFarLights"), perPixel ? lights_.far : lights_.count);
  glUniform1i(shader.uniform("uNearLights"), perPixel ? lights_.count - lights_.far : 0);
  if (lights_.count > 0) {
    glUniform3fv(shader.uniform("uLightPosition"), lights_.count, glm::value_ptr(lights_.positions[0]));
    glUniform3fv(shader.uniform("uLightColor"), lights_.count, glm::value_ptr(lights_.colors[0]));
    glUniform1fv(shader.uniform("uLightRange"), lights_.count, lights_.ranges.data());
  }
}

void Renderer::render(const DrawList& list, const ScreenFit& fit, float sceneScale) {
  drawCalls_ = 0;
  const auto px = [](float v) { return static_cast<GLint>(std::lround(v)); };
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, px(fit.screen.x), px(fit.screen.y));
  const bool bars = fit.area.width < fit.screen.x || fit.area.height < fit.screen.y;
  const auto onScreen = [&] {
    if (bars) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(px(fit.area.x), px(fit.area.y), px(fit.area.width), px(fit.area.height));
    }
    glViewport(px(fit.area.x), px(fit.area.y), px(fit.area.width), px(fit.area.height));
  };
  if (bars) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Never more pixels than the area has, and at least one. A scaled scene's picture covers the
  // whole area: the screen's own pixels there are not cleared first.
  const float scale = std::clamp(sceneScale, 0.0f, 1.0f);
  const GLint sceneWidth = std::max(px(fit.area.width * scale), 1), sceneHeight = std::max(px(fit.area.height * scale), 1);
  const bool scaled = list.hasCamera && (sceneWidth < px(fit.area.width) || sceneHeight < px(fit.area.height)) &&
                      scene_.bind(sceneWidth, sceneHeight, px(fit.area.width), px(fit.area.height));
  if (!scaled) onScreen();
  glClearColor(list.sky.r, list.sky.g, list.sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glCullFace(GL_BACK);

  // A shake moves the picture, not the camera: a shift in clip space by the offset in pixels.
  const Vec2 shift(2.0f * list.shake.x / std::max(list.screenSize.x, 1.0f),
                   2.0f * list.shake.y / std::max(list.screenSize.y, 1.0f));
  const Mat4 shake = glm::translate(Mat4(1.0f), Vec3(shift, 0.0f));
  // Screen pixels, origin bottom left.
  const Mat4 screen = glm::ortho(0.0f, list.screenSize.x, 0.0f, list.screenSize.y, -1.0f, 1.0f);
  if (list.hasCamera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const Mat4 viewProjection = shake * list.projection * list.view;
    sortLights(list);
    setSceneUniforms(*vertexLit_, list, viewProjection);
    setSceneUniforms(*pixelLit_, list, viewProjection);
    // The road and the shapes are opaque; blending them would only cost a software renderer.
    glDisable(GL_BLEND);
    // Closed shapes show only their front faces (wound counter-clockwise seen from outside); a
    // view that mirrors, as a left-handed one does, shows them clockwise on screen.
    glFrontFace(glm::determinant(glm::mat3(viewProjection)) > 0.0f ? GL_CW : GL_CCW);
    glEnable(GL_CULL_FACE);
    view_ = {viewProjection, list.projection[1][1] * (scaled ? static_cast<float>(sceneHeight) : fit.area.height) * 0.5f};
    drawPrimitives(list);  // cars first: the road under them then fails the depth test early
    glDisable(GL_CULL_FACE);
    drawRoad(list);
    glEnable(GL_BLEND);
    if (!allClipped(list.worldText, viewProjection)) drawQuads(*quad_, worldText_, list.worldText, viewProjection, true);
    if (scaled) {
      onScreen();
      if (scene_.drawOnScreen(px(fit.area.x), px(fit.area.y), px(fit.area.width), px(fit.area.height))) ++drawCalls_;
    }
  }

  drawOverlay(list, screen);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void Renderer::drawOverlay(const DrawList& list, const Mat4& screen) {
  // Labels go over everything of the scene, shaken with it, and the UI over them: one list.
  gatherOverlay(overlay_, list);
  glEnable(GL_BLEND);
  // Sampling the atlas is most of a software GL's cost of the overlay, and the solid quads (bars,
  // panels) cover most of its pixels: they go first in a call of their own without it, where no
  // solid covers a glyph drawn before it.
  if (!splitSolids(overlay_, solids_, glyphs_, glyphBoxes_) ||
      (!solids_.empty() && !glyphs_.empty() && drawCalls_ + 2 > kMostDrawCalls)) {
    drawQuads(*quad_, ui_, overlay_, screen, false);
    return;
  }
  drawQuads(*solidQuad_, solidUi_, solids_, screen, false);
  drawQuads(*quad_, ui_, glyphs_, screen, false);
}

bool Renderer::drawsInSoftware() const {
  const std::string name = driver();
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

std::string Renderer::driver() const {
  const auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
  return flipped;
}

}  // namespace engine
