// Small OpenGL helpers: compiling a shader program and looking up its uniforms.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace platform::sdl {

// Links a program from vertex and fragment source; 0 (and a log line) when it does not compile.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace platform::sdl
