// GlMesh — one generated unit shape on the GPU, drawn many times in one instanced call.
#pragma once

#include <vector>

#include "core/maths.h"
#include "core/mesh_renderer.h"
#include "platform/gl/light_picker.h"

// Per-instance data: world matrix, colour, emissive flag, the point lights that reach it.
struct MeshInstance {
  Mat4 model;
  Vec4 color;
  float emissive;
  LightPicker::Slots lights = LightPicker::kNoLights;
};

class GlMesh {
 public:
  enum class Kind { Box, Cylinder, Sphere, Capsule, Plane, Quad, Count };
  static Kind FromMesh(MeshRenderer::Mesh m);
  static Vec3 HalfSize(Kind kind);  // of the unit shape, around its origin

  GlMesh() = default;
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Create(Kind kind);
  void Draw(const std::vector<MeshInstance>& instances);  // uploads and draws them all
  int Triangles() const { return indexCount_ / 3; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
  int indexCount_ = 0;
  std::size_t instanceCapacity_ = 0;
};
