// Texts, labels and the UI: quads from the glyph atlas, one draw call per list.
#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/RendererParts.h"

namespace engine {

void Renderer::drawQuads(const Shader& shader, QuadBatch& batch, const std::vector<QuadVertex>& quads, const Mat4& matrix,
                         bool depthTest) {
  if (quads.empty()) return;
  shader.use();
  glUniformMatrix4fv(shader.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
  if (&shader == quad_.get()) {
    glUniform1i(shader.uniform("uAtlas"), 0);
    glUniform2fv(shader.uniform("uPageScale"), kMaxAtlasPages, glm::value_ptr(pageScales_[0]));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
  }
  if (depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(batch.vao);
  // Each list has its own buffer: refilling one a draw call of this frame still reads would make
  // a software GL finish everything drawn so far before going on.
  refillBuffer(batch.vertices, batch.capacity, quads.data(), quads.size() * sizeof(QuadVertex));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

void gatherOverlay(std::vector<QuadVertex>& overlay, const DrawList& list) {
  overlay.clear();
  if (list.hasCamera) {
    for (QuadVertex v : list.labels) {
      v.position.x += list.shake.x;
      v.position.y += list.shake.y;
      overlay.push_back(v);
    }
  }
  overlay.insert(overlay.end(), list.ui.begin(), list.ui.end());
}

namespace {

// A triangle's box on screen: lowest x, y, then highest x, y.
Vec4 boxOf(const QuadVertex* t) {
  const Vec2 a(t[0].position), b(t[1].position), c(t[2].position);
  return Vec4(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)));
}

// Boxes that only touch count as meeting: nothing is risked on a shared edge.
bool meet(const Vec4& a, const Vec4& b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

}  // namespace

bool splitSolids(const std::vector<QuadVertex>& overlay, std::vector<QuadVertex>& solids, std::vector<QuadVertex>& glyphs,
                 std::vector<Vec4>& glyphBoxes) {
  solids.clear();
  glyphs.clear();
  glyphBoxes.clear();
  for (std::size_t i = 0; i + 3 <= overlay.size(); i += 3) {
    const QuadVertex* t = &overlay[i];
    const bool solid = t[0].uv.x < 0.0f && t[1].uv.x < 0.0f && t[2].uv.x < 0.0f;
    const Vec4 box = boxOf(t);
    if (!solid) glyphBoxes.push_back(box);
    else if (std::any_of(glyphBoxes.begin(), glyphBoxes.end(), [&](const Vec4& g) { return meet(g, box); })) {
      solids.clear();
      glyphs.clear();
      return false;
    }
    std::vector<QuadVertex>& to = solid ? solids : glyphs;
    to.insert(to.end(), t, t + 3);
  }
  return true;
}

bool allClipped(const std::vector<QuadVertex>& quads, const Mat4& matrix) {
  // Sides of the clip volume every vertex is beyond, with a margin for the GPU's own rounding.
  unsigned common = 0x3f;
  for (const QuadVertex& v : quads) {
    const Vec4 c = matrix * Vec4(v.position, 1.0f);
    const float m = std::fabs(c.w) * 1e-4f + 1e-6f;
    const unsigned outside = (c.x < -c.w - m ? 1u : 0u) | (c.x > c.w + m ? 2u : 0u) | (c.y < -c.w - m ? 4u : 0u) |
                             (c.y > c.w + m ? 8u : 0u) | (c.z < -c.w - m ? 16u : 0u) | (c.z > c.w + m ? 32u : 0u);
    common &= outside;
    if (common == 0) return false;
  }
  return true;
}

}  // namespace engine
