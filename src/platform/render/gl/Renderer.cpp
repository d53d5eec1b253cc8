#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/PrimitiveMeshes.h"
#include "platform/text/Font.h"

namespace engine {
namespace {

// Layers of the glyph atlas texture; a font with more pages is refused when it is set.
constexpr int kMaxAtlasPages = 16;

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aVertexColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vColor = iColor * aVertexColor;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCamera;
uniform vec4 uSky;
uniform vec2 uFog;
uniform int uLightCount;
uniform vec3 uLightPosition[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightRange[LIGHTS];
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 sun = normalize(vec3(0.35, 0.9, -0.25));
  vec3 light = vec3(0.38) + vec3(0.72) * max(dot(n, sun), 0.0);
  for (int i = 0; i < LIGHTS; ++i) {
    if (i >= uLightCount) break;
    vec3 d = uLightPosition[i] - vWorld;
    float fall = clamp(1.0 - length(d) / max(uLightRange[i], 0.001), 0.0, 1.0);
    light += uLightColor[i] * fall * fall * (0.4 + 0.6 * max(dot(n, normalize(d)), 0.0));
  }
  vec3 color = vColor.rgb * light;
  float fog = clamp((length(vWorld - uCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(color, uSky.rgb, fog), vColor.a);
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

void growBuffer(GLuint buffer, std::size_t& capacity, std::size_t needed) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (needed > capacity) {
    capacity = std::max(needed, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
}

}  // namespace

Renderer::Renderer()
    : lit_(std::make_unique<Shader>(withSizes(kLitVertex).c_str(), withSizes(kLitFragment).c_str())),
      quad_(std::make_unique<Shader>(withSizes(kQuadVertex).c_str(), withSizes(kQuadFragment).c_str())) {
  for (std::size_t s = 0; s < kPrimitiveShapeCount; ++s) {
    auto& p = primitives_[s];
    const auto mesh = primitiveMesh(static_cast<PrimitiveShape>(s));
    p.vertexCount = static_cast<GLsizei>(mesh.size());
    glGenVertexArrays(1, &p.vao);
    glBindVertexArray(p.vao);
    glGenBuffers(1, &p.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, p.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(MeshVertex)), mesh.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glGenBuffers(1, &p.instances);
    glBindBuffer(GL_ARRAY_BUFFER, p.instances);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(static_cast<GLuint>(3 + c));
      glVertexAttribPointer(static_cast<GLuint>(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(Vec4) * static_cast<std::size_t>(c)));
      glVertexAttribDivisor(static_cast<GLuint>(3 + c), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(7, 1);
  }

  glGenVertexArrays(1, &roadVao_);
  glBindVertexArray(roadVao_);
  glGenBuffers(1, &roadVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, roadVertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(offsetof(ColoredVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(offsetof(ColoredVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(offsetof(ColoredVertex, color)));

  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, page)));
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
    glDeleteBuffers(1, &p.vertices);
    glDeleteBuffers(1, &p.instances);
    glDeleteVertexArrays(1, &p.vao);
  }
  glDeleteBuffers(1, &roadVertices_);
  glDeleteVertexArrays(1, &roadVao_);
  glDeleteBuffers(1, &quadVertices_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteTextures(1, &atlas_);
}

void Renderer::abandonContext() {
  abandoned_ = true;
  lit_->abandon();
  quad_->abandon();
}

void Renderer::setFont(const Font& font) {
  const auto& pages = font.pages();
  if (pages.empty()) return;
  if (pages.size() > static_cast<std::size_t>(kMaxAtlasPages))
    throw std::runtime_error("the font '" + font.name() + "' needs " + std::to_string(pages.size()) + " atlas pages; the renderer takes " +
                             std::to_string(kMaxAtlasPages) + " (use a smaller atlas size or fewer characters)");
  int width = 1, height = 1;
  for (const AtlasPage& page : pages) {
    width = std::max(width, page.width);
    height = std::max(height, page.height);
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, width, height, static_cast<GLsizei>(pages.size()), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // Layers are as large as the largest page; the rest of a smaller page's layer stays unused.
  std::vector<std::uint8_t> layer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const AtlasPage& page = pages[p];
    std::fill(layer.begin(), layer.end(), std::uint8_t{0});
    for (int y = 0; y < page.height; ++y)
      std::copy_n(page.pixels.begin() + static_cast<std::ptrdiff_t>(y) * page.width, page.width,
                  layer.begin() + static_cast<std::ptrdiff_t>(y) * width);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(p), width, height, 1, GL_RED, GL_UNSIGNED_BYTE, layer.data());
    pageScales_[p] = Vec2(static_cast<float>(page.width) / static_cast<float>(width), static_cast<float>(page.height) / static_cast<float>(height));
  }
}

void Renderer::setLightUniforms(const DrawList& list) {
  const int count = static_cast<int>(std::min(list.lights.size(), kMaxLights));
  Vec3 positions[kMaxLights];
  Vec3 colors[kMaxLights];
  float ranges[kMaxLights];
  for (int i = 0; i < count; ++i) {
    const auto& l = list.lights[static_cast<std::size_t>(i)];
    positions[i] = l.position;
    colors[i] = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
    ranges[i] = l.range;
  }
  glUniform1i(lit_->uniform("uLightCount"), count);
  if (count > 0) {
    glUniform3fv(lit_->uniform("uLightPosition"), count, glm::value_ptr(positions[0]));
    glUniform3fv(lit_->uniform("uLightColor"), count, glm::value_ptr(colors[0]));
    glUniform1fv(lit_->uniform("uLightRange"), count, ranges);
  }
}

void Renderer::drawPrimitives(const DrawList& list) {
  for (std::size_t s = 0; s < kPrimitiveShapeCount; ++s) {
    const auto& instances = list.meshes[s];
    if (instances.empty()) continue;
    auto& p = primitives_[s];
    glBindVertexArray(p.vao);
    growBuffer(p.instances, p.instanceCapacity, instances.size() * sizeof(MeshInstance));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, p.vertexCount, static_cast<GLsizei>(instances.size()));
    ++drawCalls_;
  }
}

void Renderer::drawRoad(const DrawList& list) {
  if (list.roads.empty()) return;
  glBindVertexArray(roadVao_);
  // Roads are static: the buffer is refilled only when the set of roads or one of them changed.
  bool same = list.roads.size() == roadVersions_.size();
  for (std::size_t i = 0; same && i < list.roads.size(); ++i) same = list.roads[i]->version == roadVersions_[i];
  if (!same) {
    roadVersions_.clear();
    std::size_t total = 0;
    for (const RoadMesh* road : list.roads) {
      roadVersions_.push_back(road->version);
      total += road->vertices.size();
    }
    growBuffer(roadVertices_, roadCapacity_, total * sizeof(ColoredVertex));
    std::size_t offset = 0;
    for (const RoadMesh* road : list.roads) {
      const std::size_t bytes = road->vertices.size() * sizeof(ColoredVertex);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), road->vertices.data());
      offset += bytes;
    }
    roadVertexCount_ = static_cast<GLsizei>(total);
  }
  if (roadVertexCount_ == 0 || list.roadRanges.empty()) return;
  // One instance with an identity model and white tint.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int c = 0; c < 4; ++c) glVertexAttrib4fv(static_cast<GLuint>(3 + c), identity + 4 * c);
  glVertexAttrib4f(7, 1, 1, 1, 1);
  for (const VertexRange& r : list.roadRanges) {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++drawCalls_;
  }
}

void Renderer::drawQuads(const std::vector<QuadVertex>& quads, const Mat4& matrix, bool depthTest) {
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
  glBindVertexArray(quadVao_);
  growBuffer(quadVertices_, quadCapacity_, quads.size() * sizeof(QuadVertex));
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

void Renderer::render(const DrawList& list, int viewportWidth, int viewportHeight) {
  drawCalls_ = 0;
  glViewport(0, 0, viewportWidth, viewportHeight);
  glClearColor(list.sky.r, list.sky.g, list.sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);

  if (list.hasCamera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    lit_->use();
    // A shake moves the picture, not the camera: a shift in clip space by the offset in pixels.
    const Vec2 shift(2.0f * list.shake.x / std::max(list.screenSize.x, 1.0f), 2.0f * list.shake.y / std::max(list.screenSize.y, 1.0f));
    const Mat4 viewProjection = glm::translate(Mat4(1.0f), Vec3(shift, 0.0f)) * list.projection * list.view;
    glUniformMatrix4fv(lit_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit_->uniform("uCamera"), 1, glm::value_ptr(list.cameraPosition));
    glUniform4f(lit_->uniform("uSky"), list.sky.r, list.sky.g, list.sky.b, 1.0f);
    glUniform2f(lit_->uniform("uFog"), list.fogStart, list.fogEnd);
    setLightUniforms(list);
    // The road and the shapes are opaque; blending them would only cost a software renderer.
    glDisable(GL_BLEND);
    drawPrimitives(list);  // cars first: the road under them then fails the depth test early
    drawRoad(list);
    glEnable(GL_BLEND);
    drawQuads(list.worldText, viewProjection, true);
  }

  glEnable(GL_BLEND);
  // Screen pixels, origin bottom left.
  const Mat4 screen = glm::ortho(0.0f, list.screenSize.x, 0.0f, list.screenSize.y, -1.0f, 1.0f);
  drawQuads(list.ui, screen, false);
  glBindVertexArray(0);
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
