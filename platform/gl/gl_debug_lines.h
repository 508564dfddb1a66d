// GlDebugLines — the debug shapes of a frame as GL lines: behaviours draw into it through
// DebugDraw, the renderer then draws them all in one call, depth-tested against the scene.
// Lines and rays are segments; a sphere is three wire circles, one about each world axis.
// The vertex list and the GL buffer keep their size between frames: nothing is allocated once
// the shapes of a scene have fitted in once.
#pragma once

#include <vector>

#include "core/debug_draw.h"
#include "core/maths.h"
#include "platform/gl/gl_shader.h"

class GlDebugLines : public DebugDraw {
 public:
  GlDebugLines() = default;
  ~GlDebugLines() override;
  GlDebugLines(const GlDebugLines&) = delete;
  GlDebugLines& operator=(const GlDebugLines&) = delete;

  bool Init(bool gles);              // false, with a log line, when the shader cannot be built
  void Begin();                      // forgets last frame's shapes; the colour goes back to white
  void Draw(const Mat4& viewProj);   // every shape since Begin; leaves depth test and blending off
  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  // [SECTION] DebugDraw
  void SetColor(Vec4 rgba) override { color_ = rgba; }
  void Line(Vec3 from, Vec3 to) override;
  void Ray(Vec3 from, Vec3 direction) override { Line(from, from + direction); }
  void Sphere(Vec3 center, float radius) override;

 private:
  struct Vertex {
    Vec3 position;
    Vec4 color;
  };
  static constexpr int kCircleSegments = 24;

  GlShader shader_;
  unsigned vao_ = 0, vbo_ = 0;
  std::size_t capacity_ = 0;  // vertices the GL buffer holds
  float lineWidth_ = 1;
  Vec4 color_{1, 1, 1, 1};
  std::vector<Vertex> vertices_;
  Vec2 circle_[kCircleSegments + 1];  // unit circle, closed
};
