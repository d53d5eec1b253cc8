#include "platform/render/gl/Shader.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// The compiler's or linker's message for a shader or program.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  // The extra zeroed byte keeps data() a valid empty string even when the driver reports a length
  // of 0.
  std::vector<char> log(static_cast<std::size_t>(length) + 1);
  getLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// The compiler's complaint about a shader, or nothing when it compiled.
std::string compileError(GLuint shader, const char* kind) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok ? std::string() : std::string(kind) + " shader: " + infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

}  // namespace

Shader::Shader(const char* vertexSource, const char* fragmentSource)
    : program_(glCreateProgram()),
      vertex_(compile(GL_VERTEX_SHADER, vertexSource)),
      fragment_(compile(GL_FRAGMENT_SHADER, fragmentSource)) {
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  glLinkProgram(program_);
}

void Shader::check() const {
  if (!vertex_) return;
  // Asking waits for the driver; a failed shader fails the link, so its status is asked only then.
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::string error = compileError(vertex_, "vertex");
    if (error.empty()) error = compileError(fragment_, "fragment");
    if (error.empty()) error = "shader link: " + infoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    forgetShaders();
    throw std::runtime_error(error);
  }
  forgetShaders();
}

void Shader::forgetShaders() const {
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
}

Shader::~Shader() {
  forgetShaders();
  glDeleteProgram(program_);
}

}  // namespace engine
