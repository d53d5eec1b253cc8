#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/Shader.h"

// What the renderer's passes share; only its own files include this.
namespace engine {

// Layers of the glyph atlas texture; a font with more pages is refused when it is set.
constexpr int kMaxAtlasPages = 16;

std::unique_ptr<Shader> makeVertexLitShader();
std::unique_ptr<Shader> makePixelLitShader();
std::unique_ptr<Shader> makeQuadShader();
std::unique_ptr<Shader> makeSolidQuadShader();

// Binds `buffer` to `target` (an element buffer to the bound vertex array) with room for `needed` bytes.
void growBuffer(GLuint buffer, std::size_t& capacity, std::size_t needed, GLenum target = GL_ARRAY_BUFFER);
// Binds `buffer` to `target` and fills it with this frame's `bytes` of `data`, in new storage of at
// least `capacity` bytes.
void refillBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes, GLenum target = GL_ARRAY_BUFFER);

// This frame's labels, shaken with the scene, then the UI over them.
void gatherOverlay(std::vector<QuadVertex>& overlay, const DrawList& list);
// The overlay's solid triangles into `solids` and its glyph triangles into `glyphs`, each in its
// order, when drawing all solids first gives the same picture: no solid triangle's box meets the
// box of a glyph before it (`glyphBoxes` is room for those boxes). False, both left empty, when it
// would not.
bool splitSolids(const std::vector<QuadVertex>& overlay, std::vector<QuadVertex>& solids, std::vector<QuadVertex>& glyphs,
                 std::vector<Vec4>& glyphBoxes);
// Whether every triangle of `quads` lies outside one and the same side of the view `matrix` gives
// them, so GL would clip them all away.
bool allClipped(const std::vector<QuadVertex>& quads, const Mat4& matrix);

}  // namespace engine
