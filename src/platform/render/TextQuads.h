#pragma once
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/text/WorldText.h"

namespace engine {

// The glyph quads of a world-space text as two triangles each, `place` taking a point of the
// text's local space to where it is drawn.
template <class Place>
void appendTextQuads(const WorldText& text, Place&& place, std::vector<QuadVertex>& out) {
  // Sub-mesh s holds the glyphs of atlas page s; corners are bottom-left, top-left, top-right,
  // bottom-right: triangles (0, 1, 2) and (0, 2, 3).
  for (int s = 0; s < text.subMeshCount(); ++s) {
    const RenderedTextMesh& mesh = text.rendered(s);
    const int quads = mesh.quadCount();
    for (int q = 0; q < quads; ++q) {
      QuadVertex v[4];
      for (int k = 0; k < 4; ++k) {
        const std::size_t i = static_cast<std::size_t>(q) * 4 + static_cast<std::size_t>(k);
        v[k].position = place(mesh.positions[i]);
        v[k].uv = mesh.uvs[i];
        v[k].color = mesh.color;
        v[k].page = static_cast<float>(s);
      }
      out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
  }
}

}  // namespace engine
