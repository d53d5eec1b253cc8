#pragma once
#include <memory>

#include "platform/render/gl/Gl.h"
#include "platform/render/gl/Shader.h"

namespace engine {

// The 3D scene drawn into fewer pixels than the screen has, then stretched over the game's part
// of the screen (filtered), for a GPU that cannot fill every pixel in time. Made on first use.
class SceneBuffer {
 public:
  SceneBuffer() = default;
  ~SceneBuffer();
  SceneBuffer(const SceneBuffer&) = delete;
  SceneBuffer& operator=(const SceneBuffer&) = delete;

  // Draws from now on go into a picture of this size, the viewport its whole, in storage of the
  // room's size (made when the room changes, so a new scale costs no new storage). False, and the
  // screen still bound, where the GL cannot draw into such a picture.
  bool bind(int width, int height, int roomWidth, int roomHeight);
  // Back on the screen's framebuffer: the picture stretched over this rectangle of it (pixels,
  // origin bottom left; the viewport already set to it). Copied by the GL's blitter where the
  // screen's framebuffer takes it (a software GL copies far faster than it draws a textured
  // triangle), else drawn. True when that was a draw call.
  bool drawOnScreen(int x, int y, int width, int height);
  // The GL context is gone with every object in it.
  void abandon();

 private:
  std::unique_ptr<Shader> stretch_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0, roomWidth_ = 0, roomHeight_ = 0;
  bool complete_ = false;
  int screenSamples_ = -1;  // of the screen's framebuffer; a multisampled one takes no blit
};

}  // namespace engine
