/*
 * Collects coloured line segments in memory and draws them as one GL_LINES batch. Init must
 * succeed once, with a GL context current; after that a frame runs Begin, the shape calls, then
 * Draw. Shapes become vertex pairs stamped with the colour set at that moment, so a later colour
 * change leaves them alone. Draw uploads the list without clearing it.
 */
#include "platform/gl/gl_debug_lines.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The shift is scaled by w because the later divide by w cancels it, leaving 0.0001 of normalised
// depth at any distance.
const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  gl_Position.z -= 0.0001 * gl_Position.w;  // a shape lying on a surface shows on it, not through it
}
)";

const char* kLineFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace

GlDebugLines::~GlDebugLines() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlDebugLines::Init(bool gles) {
  // Built first, so that a failure returns before any buffer or vertex array exists.
  if (!shader_.Build(kLineVertex, kLineFragment, gles)) return false;
  // Runs to kCircleSegments inclusive: the last point repeats the first, so Sphere can read i + 1
  // without wrapping.
  for (int i = 0; i <= kCircleSegments; ++i) {
    const float a = 6.28318530718f * static_cast<float>(i) / kCircleSegments;
    circle_[i] = {std::cos(a), std::sin(a)};
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  // Lines two pixels wide where the driver has them; one pixel is all a core profile promises.
  GLfloat widths[2] = {1, 1};
  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, widths);
  // A driver maximum of 1 gives 1, a maximum of 10 gives 2.
  lineWidth_ = std::clamp(2.0f, 1.0f, std::max(1.0f, widths[1]));
  vertices_.reserve(8192);
  return true;
}

void GlDebugLines::Begin() {
  vertices_.clear();
  color_ = {1, 1, 1, 1};
}

void GlDebugLines::Line(Vec3 from, Vec3 to) {
  if (from == to) return;  // a zero-length segment shows nothing
  vertices_.push_back({from, color_});
  vertices_.push_back({to, color_});
}

void GlDebugLines::Sphere(Vec3 center, float radius) {
  // Written as a negation so that NaN is turned away along with zero and negative radii.
  if (!(radius > 0)) return;
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < kCircleSegments; ++i) {
      const Vec2 a = circle_[i] * radius, b = circle_[i + 1] * radius;
      // The circle in the plane of the two other axes.
      const Vec3 p = axis == 0 ? Vec3{0, a.x, a.y} : axis == 1 ? Vec3{a.x, 0, a.y} : Vec3{a.x, a.y, 0};
      const Vec3 q = axis == 0 ? Vec3{0, b.x, b.y} : axis == 1 ? Vec3{b.x, 0, b.y} : Vec3{b.x, b.y, 0};
      vertices_.push_back({center + p, color_});
      vertices_.push_back({center + q, color_});
    }
}

void GlDebugLines::Draw(const Mat4& viewProj) {
  if (vertices_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);  // the shapes hide behind the scene, not each other
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(lineWidth_);
  shader_.Use();
  glUniformMatrix4fv(shader_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > capacity_) {
    // Room for twice the need: 300 vertices allocate 600, and later frames up to 600 reuse the
    // storage.
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glLineWidth(1);
  // Depth writes must come back on, since glClear obeys this mask and would leave the depth buffer
  // as it was.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}
