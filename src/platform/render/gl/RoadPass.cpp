// The road: the visible stretches of every road in one draw call.
#include <cstddef>
#include <cstdint>

#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/RendererParts.h"

namespace engine {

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
  refillBuffer(roadIndexBuffer_, roadIndexCapacity_, roadFrameIndices_.data(), roadFrameIndices_.size() * sizeof(std::uint32_t),
               GL_ELEMENT_ARRAY_BUFFER);
  // One instance with an identity model and white tint.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int c = 0; c < 4; ++c) glVertexAttrib4fv(static_cast<GLuint>(3 + c), identity + 4 * c);
  glVertexAttrib4f(7, 1, 1, 1, 1);
  vertexLit_->use();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(roadFrameIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

}  // namespace engine
