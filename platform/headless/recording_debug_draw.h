// RecordingDebugDraw — keeps the debug shapes drawn, for tests.
#pragma once

#include <vector>

#include "core/debug_draw.h"

// Every draw call appends a Shape stamped with the colour last set, so tests read the calls back
// in order; until SetColor is called the colour is opaque white.
class RecordingDebugDraw : public DebugDraw {
 public:
  struct Shape {
    enum class Kind { Line, Ray, Sphere } kind;
    // For a Ray, b is the direction, not an end point; a Sphere leaves it zero.
    Vec3 a, b;
    float radius;
    Vec4 color;
  };
  void SetColor(Vec4 rgba) override { color_ = rgba; }
  void Line(Vec3 from, Vec3 to) override { shapes.push_back({Shape::Kind::Line, from, to, 0, color_}); }
  void Ray(Vec3 from, Vec3 direction) override { shapes.push_back({Shape::Kind::Ray, from, direction, 0, color_}); }
  void Sphere(Vec3 center, float radius) override { shapes.push_back({Shape::Kind::Sphere, center, Vec3{0}, radius, color_}); }
  std::vector<Shape> shapes;

 private:
  Vec4 color_{1, 1, 1, 1};
};
