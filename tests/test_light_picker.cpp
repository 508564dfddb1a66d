// The few lights each drawn shape is lit by: none that would light it may be left out, and the
// shader's order of adding them stays the frame's.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/maths.h"
#include "platform/gl/gl_mesh.h"
#include "platform/gl/light_picker.h"

namespace {

using Lamp = LightPicker::Lamp;
constexpr std::uint8_t kNone = LightPicker::kNone;

Mat4 Placed(Vec3 at, Vec3 degrees, Vec3 scale) {
  Mat4 m = glm::mat4_cast(Maths::Euler(degrees));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(at, 1);
  return m;
}

TEST(LightPickerTest, ALightReachesAShapeWhenItsRangeTouchesTheShapesBounds) {
  // A street plane 20 long and 8 wide, lying at the origin.
  const Vec3 plane = GlMesh::HalfSize(GlMesh::Kind::Plane);
  struct Case {
    const char* what;
    Mat4 world;
    Lamp lamp;
    bool reaches;
  };
  const Mat4 street = Placed({0, 0, 0}, {0, 0, 0}, {8, 1, 20});
  const Mat4 across = Placed({0, 0, 0}, {0, 90, 0}, {8, 1, 20});  // turned: 20 along x
  const Case cases[] = {
      {"over its far end, far from its middle", street, {{0, 1, 9.5f}, 2}, true},
      {"just beyond its end", street, {{0, 0, 11.5f}, 1.4f}, false},
      {"high above it", street, {{0, 5, 0}, 4}, false},
      {"past its side, within range", street, {{5, 0.5f, 0}, 1.5f}, true},
      {"where its end lies once turned", across, {{9.5f, 1, 0}, 2}, true},
      {"where its end lay before it turned", across, {{0, 1, 9.5f}, 2}, false},
  };
  for (const Case& c : cases) {
    LightPicker::Slots slots;
    const int reaching = LightPicker::Pick(std::span(&c.lamp, 1), c.world, plane, slots);
    EXPECT_EQ(reaching, c.reaches ? 1 : 0) << c.what;
    EXPECT_EQ(slots[0], c.reaches ? 0 : kNone) << c.what;
    EXPECT_EQ(slots[1], kNone) << c.what;
  }
}

TEST(LightPickerTest, WhenMoreReachThanFitTheNearestForTheirRangeStayInTheFramesOrder) {
  const Mat4 box = Placed({0, 0, 0}, {0, 0, 0}, Vec3{1});
  // All ten reach the unit box; numbers 1 and 6 are the farthest for their range.
  const Lamp lamps[] = {{{0, 0, 1}, 3},  {{0, 0, 2.4f}, 2}, {{1, 0, 0}, 3},  {{0, 1, 0}, 3},       {{0, -1, 0}, 3},
                        {{-1, 0, 0}, 3}, {{0, 3, 0}, 2.6f}, {{0, 0, -1}, 3}, {{1, 1, 0}, 3}, {{-1, -1, 0}, 3}};
  LightPicker::Slots slots;
  EXPECT_EQ(LightPicker::Pick(lamps, box, GlMesh::HalfSize(GlMesh::Kind::Box), slots), 10);
  EXPECT_EQ(slots, (LightPicker::Slots{0, 2, 3, 4, 5, 7, 8, 9}));
  EXPECT_EQ(LightPicker::Pick({}, box, GlMesh::HalfSize(GlMesh::Kind::Box), slots), 0);
  EXPECT_EQ(slots, LightPicker::kNoLights);
}

// Any point of any shape, however turned, stretched or sheared by its parents: every light whose
// range holds the point is among the shape's lights (the shader would add it).
TEST(LightPickerTest, NoLightThatLightsAPointOfTheShapeIsLeftOut) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 12), angle(0, 360);
  const GlMesh::Kind kinds[] = {GlMesh::Kind::Box, GlMesh::Kind::Capsule, GlMesh::Kind::Plane, GlMesh::Kind::Quad};
  for (int trial = 0; trial < 400; ++trial) {
    const GlMesh::Kind kind = kinds[trial % 4];
    const Mat4 parent = Placed({unit(random) * 5, 0, unit(random) * 5}, {0, angle(random), 0}, {size(random), 1, size(random)});
    const Mat4 world = parent * Placed({unit(random), unit(random), unit(random)}, {angle(random), angle(random), angle(random)},
                                       {size(random), size(random), size(random)});
    const Vec3 half = GlMesh::HalfSize(kind);
    const Vec3 local{unit(random) * half.x, unit(random) * half.y, unit(random) * half.z};
    const Vec3 point{world * Vec4(local, 1)};
    std::vector<Lamp> lamps;
    for (int i = 0; i < 3; ++i) {
      const Vec3 towards{unit(random), unit(random), unit(random)};
      const float range = size(random);
      lamps.push_back({point + Maths::Normalize(towards) * range * 0.999f * std::fabs(unit(random)), range});
    }
    LightPicker::Slots slots;
    ASSERT_EQ(LightPicker::Pick(lamps, world, half, slots), 3) << "trial " << trial;
    EXPECT_EQ(slots, (LightPicker::Slots{0, 1, 2, kNone, kNone, kNone, kNone, kNone})) << "trial " << trial;
  }
}

}  // namespace
