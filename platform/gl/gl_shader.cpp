/*
 * Compiles a vertex and a fragment body behind a shared version header, links them into one
 * program and hands out its uniform locations; Use has to precede the glUniform calls.
 */
#include "platform/gl/gl_shader.h"

#include <epoxy/gl.h>

#include "core/log.h"

namespace {
GLuint Compile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("shader did not compile: ", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* vertexBody, const char* fragmentBody, bool gles) {
  // The version line must come first in the source, so the bodies carry none. GLES fragment
  // shaders also have no default float precision.
  const std::string head = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertexBody);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragmentBody);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders live on until the program goes, so deleting them here only gives up our hold.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Log::Error("shader did not link: ", log);
    return false;
  }
  return true;
}

void GlShader::Use() const { glUseProgram(program_); }
int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
