// GlShader — a linked GL program from vertex and fragment sources (GL 3.3 core or GLES 3.0).
#pragma once

#include <string>

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Sources without their #version line: the right one for the context is put in front.
  bool Build(const char* vertexBody, const char* fragmentBody, bool gles);
  void Use() const;
  int Uniform(const char* name) const;
  unsigned Id() const { return program_; }

 private:
  unsigned program_ = 0;
};
