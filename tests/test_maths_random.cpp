// The maths helpers behaviours rely on, and the seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/maths.h"
#include "core/random.h"

namespace {

// Pins down the maths helpers and the random generator at their edges: zero vectors, a zero
// divisor, factors out of range, empty ranges. No engine is needed, and each test stands alone.
// Results are compared with a tolerance where floats round, and exactly where a fixed value is
// promised. The generators have fixed seeds, so every run draws the same numbers.
TEST(MathsTest, RemainderTakesTheSignOfTheDividend) {
  struct Case {
    float a, b, r;
  };
  // The quotient is cut towards zero: −5.5 / 2 becomes −2, which leaves −1.5. The divisor's sign
  // has no effect.
  for (const Case& c : {Case{5.5f, 2, 1.5f}, Case{-5.5f, 2, -1.5f}, Case{5.5f, -2, 1.5f}, Case{1000.25f, 100, 0.25f},
                        Case{-30, 360, -30}})
    EXPECT_FLOAT_EQ(Maths::Remainder(c.a, c.b), c.r) << c.a << " % " << c.b;
  EXPECT_TRUE(std::isnan(Maths::Remainder(12.9f, 0)));
}

TEST(MathsTest, NormalizeZeroesTinyVectors) {
  EXPECT_EQ(Maths::Normalize(Vec3{0.000009f, 0, 0}), Vec3{0});
  EXPECT_EQ(Maths::Normalize(Vec3{0}), Vec3{0});
  // Only about twice as long as the vector zeroed above, yet scaled to full length: the cut-off
  // lies between the two.
  EXPECT_NEAR(Maths::Magnitude(Maths::Normalize(Vec3{0.00002f, 0, 0})), 1, 1e-5);
  EXPECT_NEAR(glm::distance(Maths::Normalize(Vec3{3, 0, 4}), Vec3(0.6f, 0, 0.8f)), 0, 1e-6);
}

TEST(MathsTest, LookRotationPointsForwardWithWorldUp) {
  // The last direction is almost straight down, where world up gives hardly any hold for the roll.
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}};
  for (Vec3 d : dirs) {
    const Quat q = Maths::LookRotation(d);
    EXPECT_NEAR(glm::distance(q * Maths::kForward, Maths::Normalize(d)), 0, 1e-4);
    EXPECT_NEAR((q * Maths::kRight).y, 0, 1e-3);  // no roll
  }
  EXPECT_EQ(Maths::LookRotation(Vec3{0}), Maths::kIdentity);
}

TEST(MathsTest, SlerpClampsItsFactor) {
  const Quat a = Maths::Euler(0, 0, 0), b = Maths::Euler(0, 90, 0);
  EXPECT_NEAR(Maths::Angle(Maths::Slerp(a, b, 5), b), 0, 1e-2);
  EXPECT_NEAR(Maths::Angle(Maths::Slerp(a, b, -1), a), 0, 1e-2);
  EXPECT_NEAR(Maths::Angle(Maths::Slerp(a, b, 0.5f), Maths::Euler(0, 45, 0)), 0, 1e-2);
}

TEST(MathsTest, SmoothDampApproachesWithoutOvershoot) {
  // velocity is updated by each call and must be handed back to the next one.
  Vec3 at{0}, velocity{0};
  const Vec3 target{10, 0, 0};
  float last = 0;
  for (int i = 0; i < 600; ++i) {
    at = Maths::SmoothDamp(at, target, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(at.x, 10.0f + 1e-4f);
    EXPECT_GE(at.x, last - 1e-4f);
    last = at.x;
  }
  EXPECT_NEAR(at.x, 10, 1e-3);
  float v = 0;
  EXPECT_NEAR(Maths::SmoothDamp(0, 1, v, 0.1f, 10), 1, 1e-3);  // a long step all but lands on the target
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextBits();
    EXPECT_EQ(x, b.NextBits());
    // One differing draw is enough; single draws of two seeds may agree.
    differs |= x != c.NextBits();
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  Random r(7);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Range(1.0f, 2.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 1.0f);
  EXPECT_LE(hi, 2.0f);
  EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
  // The ends themselves come up: 0 and 1 are 2 of the 2^24 values Value() can take.
  Random ends(1);
  bool zero = false, one = false;
  // 40 million draws over some 16.8 million values meet each end about 2.4 times on average. The
  // loop stops as soon as both have come up.
  for (int i = 0; i < 40'000'000 && !(zero && one); ++i) {
    const float v = ends.Value();
    zero |= v == 0.0f;
    one |= v == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
  Random r(9);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(r.Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // The widest range an int allows: its width, 2^32 − 1, does not fit in a signed int.
    const int v = r.Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(v, 2147483647);
  }
}

}  // namespace
