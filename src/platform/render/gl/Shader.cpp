/*
 * Builds one linked GL program from two GLSL sources and owns it until destruction. The
 * constructor runs both stages through compile() and then links them; a failed compile or link is
 * thrown with the driver's message, fetched by infoLog().
 */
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
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object, so it is copied out before the delete.
    const std::string log = infoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
  }
  return s;
}

}  // namespace

Shader::Shader(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // While attached, the shaders are only marked for deletion; GL frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    // The destructor does not run when the constructor throws.
    glDeleteProgram(program_);
    throw std::runtime_error("shader link: " + log);
  }
}

// After abandon() the id is 0, which glDeleteProgram ignores.
Shader::~Shader() { glDeleteProgram(program_); }

}  // namespace engine
