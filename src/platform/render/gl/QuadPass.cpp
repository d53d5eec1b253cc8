// Texts, labels and the UI: quads from the glyph atlas, one draw call per list.
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/RendererParts.h"

namespace engine {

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

}  // namespace engine
