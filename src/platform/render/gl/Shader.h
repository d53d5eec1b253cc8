#pragma once
#include <string>

#include "platform/render/gl/Gl.h"

namespace engine {

// A GL program. Made, its shaders are compiled and linked without waiting for the driver, so
// it works while the caller goes on; `check` (or the first `use`) waits for the result and
// throws std::runtime_error with the compiler's log when a shader fails.
class Shader {
 public:
  Shader(const char* vertexSource, const char* fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void check() const;
  void use() const {
    if (vertex_) check();
    glUseProgram(program_);
  }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  // The context the program lived in is gone: nothing is left to delete.
  void abandon() { program_ = vertex_ = fragment_ = 0; }

 private:
  void forgetShaders() const;

  GLuint program_ = 0;
  // Until checked: the shaders, for their logs.
  mutable GLuint vertex_ = 0, fragment_ = 0;
};

}  // namespace engine
