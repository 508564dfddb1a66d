/*
 * Builds simple unit shapes in memory, uploads each once and draws many copies of it per call. The
 * shape functions append to a Builder, and Make picks which of them run for a kind. Create turns
 * the result into static vertex and index buffers and lays out a further buffer whose attributes
 * step once per instance. Draw refills that buffer from the caller's list, so it needs a Create
 * before it. The attribute numbers have to match the inputs of the shader in use.
 */
#include "platform/gl/gl_mesh.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {
struct Vertex {
  Vec3 position;
  Vec3 normal;
};

// Add returns the new vertex's index, which callers hand to Quad. Indices have 16 bits, so a shape
// may hold at most 65536 vertices; the capsule, the largest here, has 48 + 192 + 192 = 432.
struct Builder {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  std::uint16_t Add(Vec3 p, Vec3 n) {
    vertices.push_back({p, n});
    return static_cast<std::uint16_t>(vertices.size() - 1);
  }
  // Counter-clockwise seen from the side the normal points to.
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
};

constexpr float kPi = 3.14159265358979f;

void Box(Builder& b) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face, so that (u, v, n) is right-handed.
    const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} * n.y : Vec3{0, 1, 0};
    // For the top face n = (0, 1, 0) and u = (1, 0, 0), so v = (0, 0, -1) and u × v is n again: p0
    // to p3 run counter-clockwise seen from outside.
    const Vec3 v = glm::cross(n, u);
    const Vec3 c = n * 0.5f;
    // Each face has four vertices of its own, because a corner where three faces meet needs three
    // normals.
    const auto p0 = b.Add(c - u * 0.5f - v * 0.5f, n), p1 = b.Add(c + u * 0.5f - v * 0.5f, n);
    const auto p2 = b.Add(c + u * 0.5f + v * 0.5f, n), p3 = b.Add(c - u * 0.5f + v * 0.5f, n);
    b.Quad(p0, p1, p2, p3);
  }
}

// A ring of points at height y and radius r, for cylinders and the capsule's sides.
void Tube(Builder& b, float y0, float y1, float r, int segments) {
  // Angle 0 lies on +z and grows toward +x. Neighbouring segments repeat their common edge with
  // the same normals, so the side shades as a smooth curve.
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / segments, a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
    const Vec3 n0{std::sin(a0), 0, std::cos(a0)}, n1{std::sin(a1), 0, std::cos(a1)};
    const auto p0 = b.Add(Vec3{n0.x * r, y0, n0.z * r}, n0), p1 = b.Add(Vec3{n1.x * r, y0, n1.z * r}, n1);
    const auto p2 = b.Add(Vec3{n1.x * r, y1, n1.z * r}, n1), p3 = b.Add(Vec3{n0.x * r, y1, n0.z * r}, n0);
    b.Quad(p0, p1, p2, p3);
  }
}

// A fan of triangles around a centre vertex. facing is 1 or -1 and becomes the normal's y; the
// downward disc swaps p0 and p1 to stay counter-clockwise from its own side.
void Cap(Builder& b, float y, float r, int segments, float facing) {
  const Vec3 n{0, facing, 0};
  const auto centre = b.Add({0, y, 0}, n);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / segments, a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
    const auto p0 = b.Add({std::sin(a0) * r, y, std::cos(a0) * r}, n);
    const auto p1 = b.Add({std::sin(a1) * r, y, std::cos(a1) * r}, n);
    if (facing > 0)
      b.indices.insert(b.indices.end(), {centre, p0, p1});
    else
      b.indices.insert(b.indices.end(), {centre, p1, p0});
  }
}

// Latitude bands of a sphere of radius r from polar angle t0 to t1, centred at y.
void SphereBands(Builder& b, float r, float y, float t0, float t1, int rings, int segments) {
  // Polar angle 0 is the top pole, so edge a lies above edge c. At a pole two corners of a quad
  // fall together and only one of its triangles has an area.
  for (int ring = 0; ring < rings; ++ring) {
    const float a = t0 + (t1 - t0) * static_cast<float>(ring) / rings;
    const float c = t0 + (t1 - t0) * static_cast<float>(ring + 1) / rings;
    for (int i = 0; i < segments; ++i) {
      const float s0 = 2 * kPi * static_cast<float>(i) / segments, s1 = 2 * kPi * static_cast<float>(i + 1) / segments;
      auto at = [&](float t, float s) { return Vec3{std::sin(t) * std::sin(s), std::cos(t), std::sin(t) * std::cos(s)}; };
      const Vec3 n00 = at(a, s0), n01 = at(a, s1), n11 = at(c, s1), n10 = at(c, s0);
      const Vec3 up{0, y, 0};
      const auto p0 = b.Add(up + n10 * r, n10), p1 = b.Add(up + n11 * r, n11);
      const auto p2 = b.Add(up + n01 * r, n01), p3 = b.Add(up + n00 * r, n00);
      b.Quad(p0, p1, p2, p3);
    }
  }
}

Builder Make(GlMesh::Kind kind) {
  Builder b;
  switch (kind) {
    case GlMesh::Kind::Box: Box(b); break;
    case GlMesh::Kind::Cylinder:
      Tube(b, -0.5f, 0.5f, 0.5f, 14);
      Cap(b, 0.5f, 0.5f, 14, 1);
      Cap(b, -0.5f, 0.5f, 14, -1);
      break;
    case GlMesh::Kind::Sphere: SphereBands(b, 0.5f, 0, 0, kPi, 8, 12); break;
    case GlMesh::Kind::Capsule:
      // Tube and half spheres share the radius and the 12 segments, so their rims meet. The ends
      // reach 0.5 + 0.5 = 1 from the origin, as HalfSize says.
      Tube(b, -0.5f, 0.5f, 0.5f, 12);
      SphereBands(b, 0.5f, 0.5f, 0, kPi / 2, 4, 12);
      SphereBands(b, 0.5f, -0.5f, kPi / 2, kPi, 4, 12);
      break;
    case GlMesh::Kind::Plane: {
      // A grid, not one quad: lighting is per vertex, and lamps light pools smaller than a plane.
      const Vec3 n{0, 1, 0};
      // Six cells a side need 7 * 7 = 49 vertices, from at(0) = -0.5 to at(6) = 0.5, stored row by
      // row: index(2, 1) is 1 * 7 + 2 = 9.
      constexpr int cells = 6;
      const auto at = [](int i) { return -0.5f + static_cast<float>(i) / cells; };
      for (int row = 0; row <= cells; ++row)
        for (int col = 0; col <= cells; ++col) b.Add({at(col), 0, at(row)}, n);
      const auto index = [](int col, int row) { return static_cast<std::uint16_t>(row * (cells + 1) + col); };
      for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col)
          b.Quad(index(col, row + 1), index(col + 1, row + 1), index(col + 1, row), index(col, row));
      break;
    }
    case GlMesh::Kind::Quad: {
      const Vec3 n{0, 0, -1};
      // The Add calls may run in any order. Each returns the index of its own corner, so the
      // winding holds whichever vertex is stored first.
      b.Quad(b.Add({0.5f, -0.5f, 0}, n), b.Add({-0.5f, -0.5f, 0}, n), b.Add({-0.5f, 0.5f, 0}, n), b.Add({0.5f, 0.5f, 0}, n));
      break;
    }
    case GlMesh::Kind::Count: break;
  }
  return b;
}
}  // namespace

GlMesh::Kind GlMesh::FromMesh(MeshRenderer::Mesh m) {
  switch (m) {
    case MeshRenderer::Mesh::Box: return Kind::Box;
    case MeshRenderer::Mesh::Cylinder: return Kind::Cylinder;
    case MeshRenderer::Mesh::Sphere: return Kind::Sphere;
    case MeshRenderer::Mesh::Capsule: return Kind::Capsule;
    case MeshRenderer::Mesh::Plane: return Kind::Plane;
  }
  return Kind::Box;
}

// Half extents before scaling, which DrawScene hands to LightPicker::Pick. A change of a shape's
// size in Make has to be repeated here.
Vec3 GlMesh::HalfSize(Kind kind) {
  switch (kind) {
    case Kind::Capsule: return {0.5f, 1, 0.5f};  // the caps stand out of the unit tube
    case Kind::Plane: return {0.5f, 0, 0.5f};
    case Kind::Quad: return {0.5f, 0.5f, 0};
    default: return Vec3{0.5f};
  }
}

GlMesh::~GlMesh() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Create(Kind kind) {
  const Builder b = Make(kind);
  indexCount_ = static_cast<int>(b.indices.size());
  glGenVertexArrays(1, &vao_);
  // The vertex array records the attribute setup and the index buffer binding that follow, so Draw
  // has only to bind it.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)), b.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(std::uint16_t)),
               b.indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &instances_);
  // This buffer has no storage yet. The pointers below refer to its name and stay valid when Draw
  // allocates.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // A matrix takes four locations, one per column: 2 to 5, at 0, 16, 32 and 48 bytes into model.
  // Divisor 1 advances them per instance instead of per vertex.
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(Vec4) * column));
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, emissive)));
  glVertexAttribDivisor(7, 1);
  for (int group = 0; group < LightPicker::kSlots / 4; ++group) {  // four light numbers to an attribute
    glEnableVertexAttribArray(8 + group);
    glVertexAttribIPointer(8 + group, 4, GL_UNSIGNED_BYTE, sizeof(MeshInstance),
                           reinterpret_cast<void*>(offsetof(MeshInstance, lights) + 4 * group));
    glVertexAttribDivisor(8 + group, 1);
  }
  glBindVertexArray(0);
}

void GlMesh::Draw(const std::vector<MeshInstance>& list) {
  if (list.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const std::size_t bytes = list.size() * sizeof(MeshInstance);
  // Grows to twice the need: 100 instances make room for 200, so 150 in the next frame allocate
  // nothing. The old contents may go, since the whole list is uploaded each time.
  if (list.size() > instanceCapacity_) {
    instanceCapacity_ = list.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.data());
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
  glBindVertexArray(0);
}
