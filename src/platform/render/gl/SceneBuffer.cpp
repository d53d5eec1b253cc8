/*
 * Keeps an offscreen colour texture with a depth buffer, into which a scene is drawn at one size
 * before being stretched over a rectangle of the screen. A frame calls bind, draws, then calls
 * drawOnScreen, which reads the part size that bind stored. The GL objects are created at the
 * first bind, so construction needs no context, and a non-zero framebuffer name stands for all
 * four of them.
 */
#include "platform/render/gl/SceneBuffer.h"

#include <algorithm>

namespace engine {
namespace {

// One triangle that covers the viewport, from the vertex number alone, showing the part of the
// storage drawn into.
const char* kStretchVertex = R"(#version 300 es
uniform vec2 uPart;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner * uPart;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uLast;  // the centre of the last texel drawn into: nothing of the rest bleeds in
out vec4 fragColor;
void main() {
  fragColor = texture(uPicture, min(vUv, uLast));
}
)";

}  // namespace

SceneBuffer::~SceneBuffer() {
  if (!framebuffer_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteVertexArrays(1, &vao_);
}

void SceneBuffer::abandon() {
  // With the names zeroed the destructor returns early and makes no delete calls for objects that
  // went with the context.
  framebuffer_ = color_ = depth_ = vao_ = 0;
  if (stretch_) stretch_->abandon();
}

bool SceneBuffer::bind(int width, int height, int roomWidth, int roomHeight) {
  if (!framebuffer_) {
    stretch_ = std::make_unique<Shader>(kStretchVertex, kStretchFragment);
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glGenVertexArrays(1, &vao_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  width_ = std::min(width, roomWidth);
  height_ = std::min(height, roomHeight);
  // Storage follows the room, not the part drawn, so a changing scene size within the same room
  // only moves the viewport. The completeness result is also kept until the room changes.
  if (roomWidth != roomWidth_ || roomHeight != roomHeight_) {
    roomWidth_ = roomWidth;
    roomHeight_ = roomHeight;
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, roomWidth, roomHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, roomWidth, roomHeight);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glViewport(0, 0, width_, height_);
  return true;
}

// Returns true if it issued a draw call, false if it blitted. The rectangle serves only the blit;
// the triangle fills the current viewport, which the caller must have set, since bind leaves it at
// the scene's size.
bool SceneBuffer::drawOnScreen(int x, int y, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (screenSamples_ < 0) glGetIntegerv(GL_SAMPLE_BUFFERS, &screenSamples_);
  // GL ES refuses a blit into a multisampled framebuffer, so that case takes the triangle below.
  if (screenSamples_ == 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  stretch_->use();
  glUniform1i(stretch_->uniform("uPicture"), 0);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float roomW = static_cast<float>(roomWidth_), roomH = static_cast<float>(roomHeight_);
  glUniform2f(stretch_->uniform("uPart"), w / roomW, h / roomH);
  // For 400 texels drawn in a room of 800, uPart is 0.5 and uLast 399.5 / 800; sampling nearer to
  // 0.5 would blend in texel 400, which this frame did not draw.
  glUniform2f(stretch_->uniform("uLast"), (w - 0.5f) / roomW, (h - 0.5f) / roomH);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  return true;
}

}  // namespace engine
