// Shader compilation with the driver's message in the log when it fails.
#include "platform/sdl/gl_program.h"

#include "platform/log.h"

namespace platform::sdl {
namespace {

// Turns shader source into a linked program: buildProgram compiles both stages through compile,
// links them and returns a program the caller owns. A failure at either step logs the reason and
// gives 0, after deleting the objects made so far.
GLuint compile(const char* name, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    log::error(std::string("Shader ") + name + " does not compile: " + message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before either result is looked at, so one run logs the errors of
  // both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion and keeps it until the program goes, so the
  // program is all that is left to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    log::error(std::string("Shader ") + name + " does not link: " + message);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace platform::sdl
