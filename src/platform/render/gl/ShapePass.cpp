// The shapes: one instanced draw call per shape and cut.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/RendererParts.h"

namespace engine {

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
    refillBuffer(p.instances, p.instanceCapacity, sorted_.data(), sorted_.size() * sizeof(MeshInstance));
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

}  // namespace engine
