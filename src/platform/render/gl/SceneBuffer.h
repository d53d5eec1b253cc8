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

  // Draws from now on go into a picture of this size (made or resized as needed), the viewport
  // its whole. False, and the screen still bound, where the GL cannot draw into such a picture.
  bool bind(int width, int height);
  // Back on the screen's framebuffer: the picture stretched over the current viewport.
  void drawOnScreen();
  // The GL context is gone with every object in it.
  void abandon();

 private:
  std::unique_ptr<Shader> stretch_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
  bool complete_ = false;
};

}  // namespace engine
