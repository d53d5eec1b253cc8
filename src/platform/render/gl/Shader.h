#pragma once
#include <string>

#include "platform/render/gl/Gl.h"

namespace engine {

// A linked GL program; throws std::runtime_error with the compiler's log when a shader fails.
class Shader {
 public:
  Shader(const char* vertexSource, const char* fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  // The context the program lived in is gone: nothing is left to delete.
  void abandon() { program_ = 0; }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
