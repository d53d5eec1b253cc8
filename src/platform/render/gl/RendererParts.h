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

// Binds `buffer` to `target` (an element buffer to the bound vertex array) with room for `needed` bytes.
void growBuffer(GLuint buffer, std::size_t& capacity, std::size_t needed, GLenum target = GL_ARRAY_BUFFER);

// This frame's labels, shaken with the scene, then the UI over them.
void gatherOverlay(std::vector<QuadVertex>& overlay, const DrawList& list);

}  // namespace engine
