#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "platform/render/PrimitiveMeshes.h"
#include "platform/text/Font.h"

namespace engine {
namespace {

// Layers of the glyph atlas texture; a font with more pages is refused when it is set.
constexpr int kMaxAtlasPages = 16;

// Ambient, sun and the first uFarLights lights are shaded per vertex. The road, cut into strips
// fine enough for it, takes every light so; the shapes take only the far-reaching ones so (on
// their flat faces they hardly change across a triangle) and the lights of short reach (the next
// uNearLights) per pixel, from a second program.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aVertexColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec4 uSky;
uniform vec2 uFog;
uniform int uFarLights;
uniform int uNearLights;
uniform int uFirstLit;
uniform vec3 uLightPosition[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightRange[LIGHTS];
flat out int vNear;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vLight;
out vec4 vShaded;
out float vFog;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vec3 n = normalize(vNormal);
  vec3 sun = normalize(vec3(0.35, 0.9, -0.25));
  vec3 light = vec3(0.38) + vec3(0.72) * max(dot(n, sun), 0.0);
  for (int i = 0; i < LIGHTS; ++i) {
    if (i >= uFarLights) break;
    vec3 d = uLightPosition[i] - vWorld;
    float fall = clamp(1.0 - length(d) / max(uLightRange[i], 0.001), 0.0, 1.0);
    light += uLightColor[i] * fall * fall * (0.4 + 0.6 * max(dot(n, normalize(d)), 0.0));
  }
  vColor = iColor * aVertexColor;
  vLight = light;
  // Fog per vertex: the distance hardly bends across a road strip or a shape's face, and a
  // software GL then spends next to nothing per pixel of the road.
  vFog = clamp((length(vWorld - uCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vShaded = vec4(mix(vColor.rgb * light, uSky.rgb, vFog), vColor.a);
  // Instances from uFirstLit on are in reach of the short lights: those are added per pixel.
  vNear = gl_InstanceID >= uFirstLit ? uNearLights : 0;
  gl_Position = uViewProjection * world;
}
)";

const char* kVertexLitFragment = R"(#version 300 es
precision highp float;
in vec4 vShaded;
out vec4 fragColor;
void main() {
  fragColor = vShaded;
}
)";

// A shape no short light reaches keeps its colour from the vertices, as the road does.
const char* kPixelLitFragment = R"(#version 300 es
precision highp float;
precision highp int;
flat in int vNear;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vLight;
in vec4 vShaded;
in float vFog;
uniform vec4 uSky;
uniform int uFarLights;
uniform vec3 uLightPosition[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightRange[LIGHTS];
out vec4 fragColor;
void main() {
  if (vNear == 0) {
    fragColor = vShaded;
    return;
  }
  vec3 light = vLight;
  vec3 n = normalize(vNormal);
  for (int i = 0; i < LIGHTS; ++i) {
    if (i >= vNear) break;
    int k = uFarLights + i;
    vec3 d = uLightPosition[k] - vWorld;
    float len = length(d);
    float fall = clamp(1.0 - len / max(uLightRange[k], 0.001), 0.0, 1.0);
    light += uLightColor[k] * fall * fall * (0.4 + 0.6 * max(dot(n, d) / max(len, 1e-6), 0.0));
  }
  vec3 color = vColor.rgb * light;
  fragColor = vec4(mix(color, uSky.rgb, vFog), vColor.a);
}
)";

// Atlas pages share one texture array; a page smaller than the layers uses the part of its
// layer given by uPageScale.
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;
uniform mat4 uMatrix;
uniform vec2 uPageScale[PAGES];
out vec3 vUv;
out vec4 vColor;
void main() {
  int page = clamp(int(aPage + 0.5), 0, PAGES - 1);
  vUv = aUv.x < 0.0 ? vec3(-1.0) : vec3(aUv * uPageScale[page], float(page));
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
in vec3 vUv;
in vec4 vColor;
uniform sampler2DArray uAtlas;
out vec4 fragColor;
void main() {
  float coverage = vUv.x < 0.0 ? 1.0 : texture(uAtlas, vUv).r;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Shaders get their array sizes from the constants the C++ side uses.
std::string withSizes(const char* source) {
  std::string s = source;
  const auto define = "#define LIGHTS " + std::to_string(kMaxLights) + "\n#define PAGES " + std::to_string(kMaxAtlasPages) + "\n";
  s.insert(s.find('\n') + 1, define);
  return s;
}

// Binds `buffer` to `target` (an element buffer to the bound vertex array) with room for `needed` bytes.
void growBuffer(GLuint buffer, std::size_t& capacity, std::size_t needed, GLenum target = GL_ARRAY_BUFFER) {
  glBindBuffer(target, buffer);
  if (needed > capacity) {
    capacity = std::max(needed, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
}

}  // namespace

Renderer::Renderer()
    : vertexLit_(std::make_unique<Shader>(withSizes(kLitVertex).c_str(), withSizes(kVertexLitFragment).c_str())),
      pixelLit_(std::make_unique<Shader>(withSizes(kLitVertex).c_str(), withSizes(kPixelLitFragment).c_str())),
      quad_(std::make_unique<Shader>(withSizes(kQuadVertex).c_str(), withSizes(kQuadFragment).c_str())) {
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

  for (QuadBatch* batch : {&worldText_, &ui_}) {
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
  for (QuadBatch* batch : {&worldText_, &ui_}) {
    glDeleteBuffers(1, &batch->vertices);
    glDeleteVertexArrays(1, &batch->vao);
  }
  glDeleteTextures(1, &atlas_);
}

void Renderer::abandonContext() {
  abandoned_ = true;
  vertexLit_->abandon();
  pixelLit_->abandon();
  quad_->abandon();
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

// The bound VAO's per-instance attributes, from the instance at byte `offset` of its buffer on.
void Renderer::pointAtInstances(std::size_t offset) {
  for (std::size_t c = 0; c < 4; ++c)
    glVertexAttribPointer(static_cast<GLuint>(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offset + offsetof(MeshInstance, model) + sizeof(Vec4) * c));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(offset + offsetof(MeshInstance, color)));
}

// Whether a light shaded per pixel reaches the unit shape placed by `model`.
bool Renderer::inPixelLightReach(const Mat4& model) const {
  const Vec3 centre(model[3]);
  const float radius = unitShapeRadius(model);
  for (int k = lights_.far; k < lights_.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (glm::length(lights_.positions[i] - centre) < lights_.ranges[i] + radius) return true;
  }
  return false;
}

// Whether the unit shape placed by `model` is so small on screen that its coarse cut looks the
// same. Seen off the middle of the view a shape looks larger, by less than half for any usual field
// of view: its distance is taken as that much less.
bool Renderer::smallOnScreen(PrimitiveShape shape, const Mat4& model) const {
  const float depth = (view_.viewProjection * Vec4(Vec3(model[3]), 1.0f)).w - unitShapeRadius(model);
  return 2.0f * roundRadius(shape, model) * view_.focalPixels * 1.5f < kCoarseShapePixels * depth;
}

void Renderer::drawPrimitives(const DrawList& list) {
  const GLint firstLit = pixelLit_->uniform("uFirstLit");
  for (std::size_t s = 0; s < kPrimitiveShapeCount; ++s) {
    const auto& instances = list.meshes[s];
    if (instances.empty()) continue;
    auto& p = primitives_[s];
    const auto shape = static_cast<PrimitiveShape>(s);
    // The shapes small enough for the coarse cut first, then the fine ones; within each, the ones
    // no short light reaches first, the lit ones after them, in one draw call. A call with no lit
    // one takes the per-vertex program, which costs a software GL far less per pixel.
    sorted_.assign(instances.begin(), instances.end());
    auto fineFrom = sorted_.begin();
    if (p.cuts[0].indexCount != p.cuts[1].indexCount)
      fineFrom = std::stable_partition(sorted_.begin(), sorted_.end(),
                                       [&](const MeshInstance& i) { return smallOnScreen(shape, i.model); });
    const auto unlitFirst = [&](std::vector<MeshInstance>::iterator from, std::vector<MeshInstance>::iterator to) {
      return std::stable_partition(from, to, [&](const MeshInstance& i) { return !inPixelLightReach(i.model); });
    };
    const auto coarseLitFrom = unlitFirst(sorted_.begin(), fineFrom), fineLitFrom = unlitFirst(fineFrom, sorted_.end());
    // A mirroring model turns its triangles' winding round: such a batch keeps both faces.
    const bool mirrored = std::any_of(sorted_.begin(), sorted_.end(),
                                      [](const MeshInstance& i) { return glm::determinant(glm::mat3(i.model)) < 0.0f; });
    if (mirrored) glDisable(GL_CULL_FACE);
    growBuffer(p.instances, p.instanceCapacity, sorted_.size() * sizeof(MeshInstance));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sorted_.size() * sizeof(MeshInstance)), sorted_.data());
    using Iterator = std::vector<MeshInstance>::iterator;
    const auto draw = [&](Iterator from, Iterator litFrom, Iterator to, ShapeDetail detail) {
      if (from == to) return;
      const ShapeMesh& cut = p.cuts[static_cast<std::size_t>(detail)];
      if (litFrom == to) {
        vertexLit_->use();
      } else {
        pixelLit_->use();
        glUniform1i(firstLit, static_cast<GLint>(litFrom - from));
      }
      glBindVertexArray(cut.vao);
      pointAtInstances(static_cast<std::size_t>(from - sorted_.begin()) * sizeof(MeshInstance));
      glDrawElementsInstanced(GL_TRIANGLES, cut.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(to - from));
      ++drawCalls_;
    };
    draw(sorted_.begin(), coarseLitFrom, fineFrom, ShapeDetail::coarse);
    draw(fineFrom, fineLitFrom, sorted_.end(), ShapeDetail::fine);
    if (mirrored) glEnable(GL_CULL_FACE);
  }
}

void Renderer::drawRoad(const DrawList& list) {
  if (list.roads.empty()) return;
  glBindVertexArray(roadVao_);
  // Roads are static: the vertices are uploaded only when the set of roads or one of them changed.
  bool same = list.roads.size() == roadVersions_.size();
  for (std::size_t i = 0; same && i < list.roads.size(); ++i) same = list.roads[i]->version == roadVersions_[i];
  if (!same) {
    roadVersions_.clear();
    roadIndices_.clear();
    std::size_t vertexTotal = 0;
    for (const RoadMesh* road : list.roads) {
      roadVersions_.push_back(road->version);
      vertexTotal += road->vertices.size();
    }
    growBuffer(roadVertices_, roadCapacity_, vertexTotal * sizeof(ColoredVertex));
    std::size_t vertexOffset = 0;
    for (const RoadMesh* road : list.roads) {
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexOffset * sizeof(ColoredVertex)),
                      static_cast<GLsizeiptr>(road->vertices.size() * sizeof(ColoredVertex)), road->vertices.data());
      for (std::uint32_t i : road->indices) roadIndices_.push_back(i + static_cast<std::uint32_t>(vertexOffset));
      vertexOffset += road->vertices.size();
    }
  }
  // The visible stretches in one index list: one draw call however many runs the view cuts.
  roadFrameIndices_.clear();
  for (const IndexRange& r : list.roadRanges) {
    if (std::size_t{r.first} + r.count > roadIndices_.size()) continue;
    roadFrameIndices_.insert(roadFrameIndices_.end(), roadIndices_.begin() + r.first, roadIndices_.begin() + r.first + r.count);
  }
  if (roadFrameIndices_.empty()) return;
  growBuffer(roadIndexBuffer_, roadIndexCapacity_, roadFrameIndices_.size() * sizeof(std::uint32_t), GL_ELEMENT_ARRAY_BUFFER);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(roadFrameIndices_.size() * sizeof(std::uint32_t)),
                  roadFrameIndices_.data());
  // One instance with an identity model and white tint.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int c = 0; c < 4; ++c) glVertexAttrib4fv(static_cast<GLuint>(3 + c), identity + 4 * c);
  glVertexAttrib4f(7, 1, 1, 1, 1);
  vertexLit_->use();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(roadFrameIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void Renderer::drawQuads(QuadBatch& batch, const std::vector<QuadVertex>& quads, const Mat4& matrix, bool depthTest) {
  if (quads.empty()) return;
  quad_->use();
  glUniformMatrix4fv(quad_->uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
  glUniform1i(quad_->uniform("uAtlas"), 0);
  glUniform2fv(quad_->uniform("uPageScale"), kMaxAtlasPages, glm::value_ptr(pageScales_[0]));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(batch.vao);
  // Each list has its own buffer: refilling one a draw call of this frame still reads would make
  // a software GL finish everything drawn so far before going on.
  growBuffer(batch.vertices, batch.capacity, quads.size() * sizeof(QuadVertex));
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
  glDepthMask(GL_TRUE);
  ++drawCalls_;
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
    drawQuads(worldText_, list.worldText, viewProjection, true);
    if (scaled) {
      onScreen();
      if (scene_.drawOnScreen(px(fit.area.x), px(fit.area.y), px(fit.area.width), px(fit.area.height))) ++drawCalls_;
    }
  }

  // Labels go over everything of the scene, shaken with it, and the UI over them: one list.
  overlay_.clear();
  if (list.hasCamera) {
    for (QuadVertex v : list.labels) {
      v.position.x += list.shake.x;
      v.position.y += list.shake.y;
      overlay_.push_back(v);
    }
  }
  overlay_.insert(overlay_.end(), list.ui.begin(), list.ui.end());
  glEnable(GL_BLEND);
  drawQuads(ui_, overlay_, screen, false);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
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
