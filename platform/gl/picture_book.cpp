/*
 * Paints each picture on a fresh Canvas and returns its bytes. Paint picks a painter by name; the
 * painter lays shapes from back to front through Canvas::Fill, which blends each over what is
 * already there, so the order of the calls decides what hides what. Coordinates run from 0 to 1
 * with y down, independent of the pixel size. The wheel comes in layers, with the disc, the glow
 * over a segment and the needle as separate pictures that share one centre and matching radii. The
 * name tables are built at compile time and live as long as the program, so the views handed out
 * by Names stay valid.
 */
#include "platform/gl/picture_book.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

constexpr int kWheelSegments = 8;  // the prize wheel's segments
constexpr int kNeedles = 32;        // directions of its needle, clockwise from the top

// "spin_lit_0" … and "spin_needle_00" …, spelt out at compile time.
struct WheelNames {
  // Nine characters of stem, one digit and a closing zero.
  char lit[kWheelSegments][11] = {};
  // Twelve characters of stem, two digits and a closing zero.
  char needle[kNeedles][15] = {};
};
// Must stay a static object: the views in kNames point into its character arrays.
constexpr WheelNames kWheel = [] {
  WheelNames w;
  for (int i = 0; i < kWheelSegments; ++i) {
    const char* stem = "spin_lit_";
    for (int k = 0; k < 9; ++k) w.lit[i][k] = stem[k];
    // One digit only, so this spelling holds for at most ten segments.
    w.lit[i][9] = static_cast<char>('0' + i);
  }
  for (int i = 0; i < kNeedles; ++i) {
    const char* stem = "spin_needle_";
    for (int k = 0; k < 12; ++k) w.needle[i][k] = stem[k];
    // Tens, then units, with a leading zero: direction 7 becomes "07" and 31 becomes "31". This
    // works up to 100 directions.
    w.needle[i][12] = static_cast<char>('0' + i / 10);
    w.needle[i][13] = static_cast<char>('0' + i % 10);
  }
  return w;
}();

constexpr std::string_view kFixed[] = {"avatar_0", "avatar_1", "avatar_2", "avatar_3", "coin", "lock", "spin_wheel",
                                       "tut_steer", "tut_ram", "tut_bars", "tut_gun", "tut_unlocks", "tut_pause",
                                       "rare_item", "check", "icon_health", "icon_fuel", "icon_heat",
                                       "icon_ammo", "icon_warning", "icon_hit"};
// Must equal the number of names the three loops below write. A smaller size would make them run
// past the array, which the compiler rejects in a constant expression.
constexpr std::size_t kNameCount = std::size(kFixed) + kWheelSegments + kNeedles;
constexpr std::array<std::string_view, kNameCount> kNames = [] {
  std::array<std::string_view, kNameCount> names{};
  std::size_t n = 0;
  for (std::string_view f : kFixed) names[n++] = f;
  // The explicit length leaves out the closing zero, which would otherwise be part of the name and
  // break comparisons.
  for (const auto& l : kWheel.lit) names[n++] = std::string_view(l, 10);
  for (const auto& l : kWheel.needle) names[n++] = std::string_view(l, 14);
  return names;
}();

// A small canvas with anti-aliased shapes (4 × 4 samples a pixel), painted back to front.
class Canvas {
 public:
  // Starts fully transparent, so whatever no shape covers stays see-through in the finished
  // picture.
  Canvas() : px_(static_cast<std::size_t>(PictureBook::kSize * PictureBook::kSize), Vec4{0}) {}

  // Coverage of a shape given as an inside test in unit coordinates (0 … 1, y down).
  // Only the pixels within lo … hi (unit coordinates) are tested.
  template <class Inside> void Fill(Vec4 color, Inside inside, Vec2 lo = Vec2{0}, Vec2 hi = Vec2{1}) {
    const int n = PictureBook::kSize;
    // Bounds are rounded outwards so that partly covered edge pixels are tested too, and clamped
    // to the canvas. A range of 0.43 to 0.57 scales to 55.04 and 72.96, so pixels 55 to 72 are
    // visited.
    const auto first = [n](float u) { return std::clamp(static_cast<int>(std::floor(u * n)), 0, n); };
    const auto last = [n](float u) { return std::clamp(static_cast<int>(std::ceil(u * n)), 0, n); };
    for (int y = first(lo.y); y < last(hi.y); ++y)
      for (int x = first(lo.x); x < last(hi.x); ++x) {
        // Counts how many of the sixteen sample points, spaced a quarter pixel apart, lie inside
        // the shape. The count becomes the edge's softness.
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            hits += inside((static_cast<float>(x) + (sx + 0.5f) / 4) / n, (static_cast<float>(y) + (sy + 0.5f) / 4) / n);
        if (!hits) continue;
        // Coverage scales the colour's own alpha: 8 hits of 16 at alpha 0.9 give 0.45.
        const float a = color.a * static_cast<float>(hits) / 16.0f;
        Vec4& d = px_[static_cast<std::size_t>(y * n + x)];
        // Source-over blending with colours not premultiplied by alpha, hence the division by out
        // below. Alpha 0.5 over alpha 0.5 gives 0.75, with the new colour weighing 0.5 and the old
        // one 0.25 of that.
        const float out = a + d.a * (1 - a);
        // A fully transparent colour on an empty pixel would otherwise divide by zero.
        if (out <= 0) continue;
        const Vec3 rgb = (Vec3(color) * a + Vec3(d) * d.a * (1 - a)) / out;
        d = Vec4(rgb, out);
      }
  }
  void Ellipse(Vec2 c, Vec2 r, Vec4 color) {
    // Both radii must be above zero, since the test divides by them.
    Fill(color, [=](float x, float y) {
      const float dx = (x - c.x) / r.x, dy = (y - c.y) / r.y;
      return dx * dx + dy * dy <= 1;
    }, c - r, c + r);
  }
  void Circle(Vec2 c, float r, Vec4 color) { Ellipse(c, {r, r}, color); }
  void Box(Vec2 lo, Vec2 hi, Vec4 color) {
    Fill(color, [=](float x, float y) { return x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y; }, lo, hi);
  }
  // A polygon (even-odd rule), corners in order.
  void Poly(std::initializer_list<Vec2> corners, Vec4 color) {
    // Starts inside out so that the first corner sets both bounds. This suits corners within the
    // unit square.
    Vec2 lo{1}, hi{0};
    for (Vec2 p : corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const std::vector<Vec2> pts(corners);
    Fill(color, [&pts](float x, float y) {
      // Follows a line from the point towards greater x and flips at each edge it crosses; an odd
      // number of crossings means inside. An edge counts only if its ends lie on different sides
      // of y, which also skips level edges and so avoids dividing by zero.
      bool in = false;
      // j trails i by one and begins at the last corner, so the closing edge is tested as well.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > y) != (pts[j].y > y) && x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
          in = !in;
      return in;
    }, lo, hi);
  }
  void Ring(Vec2 c, float r, float width, Vec4 color) {
    Fill(color, [=](float x, float y) {
      // The width is taken inwards from r, so the box of c plus and minus r always encloses the
      // whole ring.
      const float d = std::hypot(x - c.x, y - c.y);
      return d <= r && d >= r - width;
    }, c - Vec2{r}, c + Vec2{r});
  }

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    // Writes rows from the top, four bytes a pixel, with alpha kept separate from colour. Rounding
    // to nearest turns 0.5 into 128.
    for (const Vec4& p : px_)
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(p[k], 0.0f, 1.0f) * 255)));
    return out;
  }

 private:
  std::vector<Vec4> px_;
};

constexpr Vec4 Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

// A driver's head and shoulders on a coloured ground: the common part of every avatar.
void Bust(Canvas& c, Vec4 ground, Vec4 skin, Vec4 shirt) {
  c.Circle({0.5f, 0.5f}, 0.5f, ground);
  // Centred just below the canvas, so only the top of the ellipse shows, from y 0.72 down, and
  // reads as shoulders. The neck and head come later to cover its upper edge.
  c.Ellipse({0.5f, 1.02f}, {0.36f, 0.3f}, shirt);
  c.Box({0.43f, 0.62f}, {0.57f, 0.76f}, skin);  // neck
  c.Ellipse({0.5f, 0.47f}, {0.2f, 0.24f}, skin);
}

void Eyes(Canvas& c, Vec4 color) {
  for (float x : {0.42f, 0.58f}) c.Circle({x, 0.45f}, 0.025f, color);
}

// Any number other than 0, 1 or 2 gets the last picture. Each case starts with Bust, because its
// ground disc would cover whatever was painted earlier.
std::vector<std::uint8_t> Avatar(int which) {
  Canvas c;
  const Vec4 dark = Rgb(0.1f, 0.08f, 0.08f);
  switch (which) {
    case 0:  // bald and bearded, in a hi-vis vest
      Bust(c, Rgb(0.95f, 0.5f, 0.15f), Rgb(0.93f, 0.74f, 0.6f), Rgb(0.85f, 0.95f, 0.2f));
      // Reaches up to y 0.5, just short of the eyes, whose lower edge is at 0.475.
      c.Ellipse({0.5f, 0.62f}, {0.19f, 0.12f}, Rgb(0.45f, 0.25f, 0.12f));  // beard
      Eyes(c, dark);
      c.Box({0.36f, 0.38f}, {0.47f, 0.4f}, Rgb(0.45f, 0.25f, 0.12f));
      c.Box({0.53f, 0.38f}, {0.64f, 0.4f}, Rgb(0.45f, 0.25f, 0.12f));
      break;
    case 1:  // long dark hair, a red jacket
      Bust(c, Rgb(0.45f, 0.25f, 0.6f), Rgb(0.8f, 0.6f, 0.48f), Rgb(0.75f, 0.15f, 0.15f));
      // This ellipse covers most of the face, so the face is painted again below, before the eyes
      // and mouth go on.
      c.Ellipse({0.5f, 0.4f}, {0.24f, 0.22f}, Rgb(0.12f, 0.08f, 0.1f));
      c.Box({0.26f, 0.4f}, {0.33f, 0.78f}, Rgb(0.12f, 0.08f, 0.1f));
      c.Box({0.67f, 0.4f}, {0.74f, 0.78f}, Rgb(0.12f, 0.08f, 0.1f));
      c.Ellipse({0.5f, 0.5f}, {0.17f, 0.2f}, Rgb(0.8f, 0.6f, 0.48f));  // face in front of the hair
      Eyes(c, dark);
      c.Ellipse({0.5f, 0.6f}, {0.05f, 0.018f}, Rgb(0.7f, 0.2f, 0.25f));
      break;
    case 2:  // a mechanic's cap and overalls
      Bust(c, Rgb(0.15f, 0.55f, 0.55f), Rgb(0.55f, 0.38f, 0.26f), Rgb(0.2f, 0.3f, 0.55f));
      c.Ellipse({0.5f, 0.3f}, {0.21f, 0.1f}, Rgb(0.9f, 0.2f, 0.15f));
      c.Box({0.29f, 0.3f}, {0.71f, 0.34f}, Rgb(0.9f, 0.2f, 0.15f));
      c.Box({0.5f, 0.3f}, {0.82f, 0.35f}, Rgb(0.75f, 0.15f, 0.1f));  // the peak
      Eyes(c, Rgb(1, 1, 1));
      // Pupils smaller than the white discs of Eyes, leaving a white rim around each.
      for (float x : {0.42f, 0.58f}) c.Circle({x, 0.45f}, 0.014f, dark);
      c.Box({0.44f, 0.59f}, {0.56f, 0.61f}, dark);
      break;
    default:  // one of them: green skin, stitches, a torn shirt
      Bust(c, Rgb(0.25f, 0.3f, 0.2f), Rgb(0.55f, 0.7f, 0.45f), Rgb(0.55f, 0.5f, 0.45f));
      // The eyes differ in size, so they are drawn singly rather than through Eyes.
      c.Circle({0.42f, 0.45f}, 0.035f, Rgb(0.95f, 0.9f, 0.3f));
      c.Circle({0.58f, 0.45f}, 0.02f, Rgb(0.95f, 0.9f, 0.3f));
      c.Box({0.38f, 0.6f}, {0.62f, 0.63f}, dark);
      // Each stitch runs from y 0.57 to 0.66 and so crosses the mouth line at 0.6 to 0.63 on both
      // sides.
      for (float x : {0.42f, 0.48f, 0.54f, 0.6f}) c.Box({x, 0.57f}, {x + 0.012f, 0.66f}, dark);
      c.Box({0.55f, 0.27f}, {0.57f, 0.37f}, Rgb(0.3f, 0.2f, 0.2f));  // scar
      break;
  }
  return c.Bytes();
}

std::vector<std::uint8_t> Coin() {
  Canvas c;
  c.Circle({0.5f, 0.5f}, 0.46f, Rgb(0.75f, 0.52f, 0.08f));
  // The smaller disc leaves 0.08 of the darker one showing as a rim.
  c.Circle({0.5f, 0.5f}, 0.38f, Rgb(0.98f, 0.78f, 0.2f));
  c.Box({0.44f, 0.3f}, {0.56f, 0.7f}, Rgb(0.8f, 0.55f, 0.1f));
  return c.Bytes();
}

std::vector<std::uint8_t> Lock() {
  Canvas c;
  c.Ring({0.5f, 0.42f}, 0.22f, 0.07f, Rgb(0.75f, 0.75f, 0.8f));
  // Starts at the ring's centre height and hides its lower half, so only the arch of the shackle
  // remains. The ring has to be painted first.
  c.Box({0.24f, 0.42f}, {0.76f, 0.86f}, Rgb(0.85f, 0.65f, 0.15f));
  c.Circle({0.5f, 0.6f}, 0.06f, Rgb(0.2f, 0.15f, 0.05f));
  c.Box({0.48f, 0.6f}, {0.52f, 0.74f}, Rgb(0.2f, 0.15f, 0.05f));
  return c.Bytes();
}

// [SECTION] the prize wheel: a disc of segments, the glow over one, the needle in each direction

constexpr float kDeg = 3.14159265f / 180;
// Shared by Wheel and Lit, so that the glow ends exactly where the segment does.
constexpr float kWheelRadius = 0.435f;  // the segments' outer edge
// Clockwise from the top, in the numbering of InSegment: entry 0 fills 0 to 45 degrees.
constexpr Vec4 kSegmentColors[kWheelSegments] = {
    Rgb(0.85f, 0.15f, 0.15f), Rgb(0.9f, 0.45f, 0.05f), Rgb(0.15f, 0.6f, 0.25f), Rgb(0.15f, 0.35f, 0.8f),
    Rgb(0.5f, 0.2f, 0.7f),    Rgb(0.05f, 0.55f, 0.6f), Rgb(0.8f, 0.15f, 0.5f),  Rgb(0.75f, 0.55f, 0.05f)};

// Degrees clockwise from the top, 0 … 360, of a point seen from the centre.
float Bearing(float x, float y) {
  // The arguments are swapped and y is turned round so that zero is at the top and angles grow
  // clockwise. The middle of the right edge gives 90; the middle of the left edge gives -90, which
  // becomes 270.
  const float a = std::atan2(x - 0.5f, 0.5f - y) / kDeg;
  return a < 0 ? a + 360 : a;
}
bool InSegment(float x, float y, int segment, float r0, float r1) {
  const float d = std::hypot(x - 0.5f, y - 0.5f);
  const float step = 360.0f / kWheelSegments;
  const float a = Bearing(x, y);
  // The lower angle is included and the upper one is not, so neighbours never both claim a point
  // on their border. Segment 2 holds bearings from 90 up to, but not including, 135.
  return d >= r0 && d <= r1 && a >= segment * step && a < (segment + 1) * step;
}
void Bulbs(Canvas& c, int fromSegment, int toSegment, Vec4 color) {
  const int perSegment = 2;
  for (int i = fromSegment * perSegment; i < toSegment * perSegment; ++i) {
    // The half step centres the bulbs within their segment. Sixteen bulbs stand 22.5 degrees
    // apart, so segment 3 gets numbers 6 and 7, at 146.25 and 168.75 degrees, inside its 135 to
    // 180.
    const float a = (static_cast<float>(i) + 0.5f) * 360.0f / (kWheelSegments * perSegment) * kDeg;
    c.Circle({0.5f + 0.465f * std::sin(a), 0.5f - 0.465f * std::cos(a)}, 0.013f, color);
  }
}

std::vector<std::uint8_t> Wheel() {
  Canvas c;
  // Nested discs, each leaving a rim of the one before. The band between radii 0.445 and 0.488
  // carries the bulbs, whose centres lie at 0.465.
  c.Circle({0.5f, 0.5f}, 0.5f, Rgb(0.3f, 0.2f, 0.05f));
  c.Circle({0.5f, 0.5f}, 0.488f, Rgb(0.95f, 0.75f, 0.25f));
  c.Circle({0.5f, 0.5f}, 0.445f, Rgb(0.35f, 0.22f, 0.05f));
  for (int i = 0; i < kWheelSegments; ++i)
    c.Fill(kSegmentColors[i], [i](float x, float y) { return InSegment(x, y, i, 0, kWheelRadius); });
  // Thin light lines between the segments.
  c.Fill(Rgb(1, 0.95f, 0.85f, 0.9f), [](float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    const float step = 360.0f / kWheelSegments;
    // Degrees past the last border; the smaller of this and the rest of the step is the distance
    // to the nearest border. Multiplied by kDeg and d it becomes a length along the arc, so the
    // lines keep their width from hub to rim. At radius 0.4, half a degree is about 0.0035 and
    // still on the line.
    const float off = std::fmod(Bearing(x, y), step);
    return d <= kWheelRadius && std::min(off, step - off) * kDeg * d < 0.005f;
  });
  Bulbs(c, 0, kWheelSegments, Rgb(1, 0.95f, 0.7f));
  return c.Bytes();
}

std::vector<std::uint8_t> Lit(int segment) {
  // The canvas stays clear outside this segment, so the picture can lie over the wheel without
  // hiding the rest.
  Canvas c;
  // The inner radius equals that of the hub disc in Needle, so the glow starts at the hub's edge.
  c.Fill(Rgb(1, 1, 1, 0.38f), [segment](float x, float y) { return InSegment(x, y, segment, 0.08f, kWheelRadius); });
  c.Fill(Rgb(1, 1, 0.8f, 0.95f), [segment](float x, float y) { return InSegment(x, y, segment, kWheelRadius, 0.445f); });
  // Repaints this segment's bulbs in white at the very places Wheel put them.
  Bulbs(c, segment, segment + 1, Rgb(1, 1, 1));
  return c.Bytes();
}

std::vector<std::uint8_t> Needle(int direction) {
  Canvas c;
  // Neighbouring directions are 11.25 degrees apart; direction 8 is 90 degrees and points right.
  const float a = static_cast<float>(direction) * 360.0f / kNeedles * kDeg;
  // Unit vectors along and across the needle. The cosine is negated because y grows downwards, so
  // direction 0 gives (0, -1), which is up.
  const Vec2 along{std::sin(a), -std::cos(a)}, across{std::cos(a), std::sin(a)};
  // A long kite from behind the hub to its tip, widest near the hub.
  const auto kite = [&](float grow) {
    return [=](float x, float y) {
      const Vec2 p = Vec2{x, y} - Vec2{0.5f};
      const float s = glm::dot(p, along), t = std::abs(glm::dot(p, across));
      if (s < -0.08f - grow || s > 0.36f + grow) return false;
      // Half the width: 0.05 at the centre, shrinking evenly to nothing at 0.08 behind and 0.36
      // ahead. At s 0.18 it is 0.025. A positive grow pushes all edges outwards.
      const float half = s < 0 ? 0.05f * (1 + s / 0.08f) : 0.05f * (1 - s / 0.36f);
      return t <= half + grow;
    };
  };
  // The grown kite goes first, so that the red one on top leaves it showing as a dark outline.
  c.Fill(Rgb(0.1f, 0.05f, 0.02f, 0.9f), kite(0.012f));
  c.Fill(Rgb(0.92f, 0.12f, 0.1f), kite(0));
  // The hub comes after the kites and covers the needle's tail and widest part.
  c.Circle({0.5f, 0.5f}, 0.08f, Rgb(0.3f, 0.2f, 0.05f));
  c.Circle({0.5f, 0.5f}, 0.068f, Rgb(0.95f, 0.75f, 0.25f));
  c.Circle({0.5f, 0.5f}, 0.03f, Rgb(1, 0.95f, 0.8f));
  return c.Bytes();
}

// [SECTION] the run's tutorial pages

constexpr Vec4 kInk = Rgb(0.12f, 0.14f, 0.18f);

void Road(Canvas& c) {
  // Paints the whole square, so Road has to be called before anything that stands on it.
  c.Box({0, 0}, {1, 1}, kInk);
  c.Box({0.28f, 0}, {0.72f, 1}, Rgb(0.3f, 0.3f, 0.32f));
  for (int i = 0; i < 8; ++i) {
    const Vec4 kerb = i % 2 ? Rgb(0.95f, 0.95f, 0.95f) : Rgb(0.85f, 0.15f, 0.15f);
    // Eight kerb stones of 0.125 fill the full height, alternating red and white.
    const float y = static_cast<float>(i) * 0.125f;
    c.Box({0.25f, y}, {0.28f, y + 0.125f}, kerb);
    c.Box({0.72f, y}, {0.75f, y + 0.125f}, kerb);
  }
  for (float y : {0.05f, 0.3f, 0.55f, 0.8f}) c.Box({0.49f, y}, {0.51f, y + 0.1f}, Rgb(0.95f, 0.95f, 0.9f));
}
// A vehicle seen from above, nose up, its body from lo to hi.
void Car(Canvas& c, Vec2 lo, Vec2 hi, Vec4 body) {
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  // Wheels are placed as fractions of the body and painted before it. The body then hides their
  // inner part, leaving 0.08 of its width sticking out on each side.
  for (float fy : {0.15f, 0.7f}) {
    c.Box({lo.x - w * 0.08f, lo.y + h * fy}, {lo.x + w * 0.1f, lo.y + h * (fy + 0.18f)}, Rgb(0.08f, 0.08f, 0.08f));
    c.Box({hi.x - w * 0.1f, lo.y + h * fy}, {hi.x + w * 0.08f, lo.y + h * (fy + 0.18f)}, Rgb(0.08f, 0.08f, 0.08f));
  }
  c.Box(lo, hi, body);
  // Near the smaller y, because the nose points up.
  c.Box({lo.x + w * 0.12f, lo.y + h * 0.18f}, {hi.x - w * 0.12f, lo.y + h * 0.36f}, Rgb(0.15f, 0.2f, 0.28f));
}
void Zombie(Canvas& c, Vec2 at, float size) {
  // The body is painted before the head, which overlaps its top. All offsets scale with size: at
  // 0.06 the head's radius is 0.033.
  c.Ellipse({at.x, at.y + size * 0.9f}, {size * 0.7f, size * 0.8f}, Rgb(0.35f, 0.3f, 0.25f));
  c.Circle(at, size * 0.55f, Rgb(0.5f, 0.72f, 0.4f));
  c.Circle({at.x - size * 0.2f, at.y - size * 0.05f}, size * 0.12f, Rgb(0.95f, 0.9f, 0.3f));
  c.Circle({at.x + size * 0.2f, at.y - size * 0.05f}, size * 0.12f, Rgb(0.95f, 0.9f, 0.3f));
}

std::vector<std::uint8_t> TutorialSteer() {
  Canvas c;
  Road(c);
  Car(c, {0.42f, 0.5f}, {0.58f, 0.78f}, Rgb(0.95f, 0.55f, 0.15f));
  c.Poly({{0.04f, 0.55f}, {0.2f, 0.4f}, {0.2f, 0.7f}}, Rgb(1, 0.85f, 0.2f));
  c.Poly({{0.96f, 0.55f}, {0.8f, 0.4f}, {0.8f, 0.7f}}, Rgb(1, 0.85f, 0.2f));
  return c.Bytes();
}

std::vector<std::uint8_t> TutorialRam() {
  Canvas c;
  Road(c);
  Car(c, {0.42f, 0.66f}, {0.58f, 0.94f}, Rgb(0.95f, 0.55f, 0.15f));
  // Corners alternate between outer tips and inner notches, which makes a five-pointed star.
  c.Poly({{0.5f, 0.36f}, {0.56f, 0.46f}, {0.66f, 0.44f}, {0.59f, 0.52f}, {0.64f, 0.62f}, {0.5f, 0.56f},
          {0.36f, 0.62f}, {0.41f, 0.52f}, {0.34f, 0.44f}, {0.44f, 0.46f}},
         Rgb(1, 0.85f, 0.2f, 0.9f));  // the hit
  // Painted after the star, whose upper tip would otherwise cover the lower body.
  Zombie(c, {0.5f, 0.3f}, 0.06f);
  // The pickups, each by its own shape as on the road: a can with its spout, a kit with its cross,
  // a row of rounds, a star.
  c.Poly({{0.3f, 0.1f}, {0.36f, 0.1f}, {0.38f, 0.08f}, {0.4f, 0.08f}, {0.4f, 0.2f}, {0.3f, 0.2f}},
         Rgb(0.95f, 0.75f, 0.1f));  // fuel
  c.Box({0.31f, 0.06f}, {0.33f, 0.1f}, Rgb(0.95f, 0.75f, 0.1f));
  c.Box({0.6f, 0.62f}, {0.7f, 0.72f}, Rgb(0.2f, 0.9f, 0.3f));   // health
  // Two crossed bars with a common centre at (0.65, 0.67), the middle of the green box.
  c.Box({0.635f, 0.635f}, {0.665f, 0.705f}, Rgb(1, 1, 1));
  c.Box({0.615f, 0.655f}, {0.685f, 0.685f}, Rgb(1, 1, 1));
  for (float x : {0.31f, 0.35f, 0.39f}) {  // ammunition
    c.Box({x - 0.014f, 0.77f}, {x + 0.014f, 0.83f}, Rgb(0.3f, 0.6f, 1));
    // Centred on the box's top edge with the same half width, so it rounds the round's tip without
    // a step.
    c.Ellipse({x, 0.77f}, {0.014f, 0.03f}, Rgb(0.3f, 0.6f, 1));
  }
  c.Poly({{0.65f, 0.08f}, {0.665f, 0.12f}, {0.707f, 0.121f}, {0.674f, 0.148f}, {0.685f, 0.189f}, {0.65f, 0.165f},
          {0.615f, 0.189f}, {0.626f, 0.148f}, {0.593f, 0.121f}, {0.635f, 0.12f}},
         Rgb(1, 0.35f, 0.9f));  // score
  return c.Bytes();
}

std::vector<std::uint8_t> TutorialBars() {
  Canvas c;
  c.Box({0, 0}, {1, 1}, kInk);
  // Two discs and a triangle pointing down join into a heart.
  c.Circle({0.13f, 0.3f}, 0.055f, Rgb(0.9f, 0.2f, 0.2f));
  c.Circle({0.21f, 0.3f}, 0.055f, Rgb(0.9f, 0.2f, 0.2f));
  c.Poly({{0.08f, 0.32f}, {0.26f, 0.32f}, {0.17f, 0.44f}}, Rgb(0.9f, 0.2f, 0.2f));
  c.Box({0.32f, 0.27f}, {0.94f, 0.39f}, Rgb(0.05f, 0.05f, 0.07f));
  // The trough leaves a 0.015 margin around the fill. Its full length would be 0.59, so 0.415
  // shows a bar about 70 percent full.
  c.Box({0.335f, 0.285f}, {0.75f, 0.375f}, Rgb(0.85f, 0.15f, 0.15f));
  c.Box({0.1f, 0.6f}, {0.24f, 0.8f}, Rgb(0.95f, 0.7f, 0.1f));
  c.Poly({{0.2f, 0.6f}, {0.24f, 0.53f}, {0.27f, 0.56f}, {0.24f, 0.62f}}, Rgb(0.95f, 0.7f, 0.1f));
  c.Box({0.32f, 0.64f}, {0.94f, 0.76f}, Rgb(0.05f, 0.05f, 0.07f));
  // Here the fill is 0.165 of 0.59, about 28 percent.
  c.Box({0.335f, 0.655f}, {0.5f, 0.745f}, Rgb(0.95f, 0.7f, 0.1f));
  return c.Bytes();
}

std::vector<std::uint8_t> TutorialGun() {
  Canvas c;
  Road(c);
  Zombie(c, {0.5f, 0.12f}, 0.06f);
  for (float y : {0.24f, 0.36f}) c.Box({0.49f, y}, {0.51f, y + 0.06f}, Rgb(1, 0.9f, 0.3f));
  Car(c, {0.4f, 0.56f}, {0.6f, 0.92f}, Rgb(0.2f, 0.3f, 0.55f));
  // Begins above the car's nose at 0.56, so it must follow Car; the disc after it covers the
  // barrel's rear end.
  c.Box({0.485f, 0.46f}, {0.515f, 0.7f}, Rgb(0.15f, 0.15f, 0.17f));
  c.Circle({0.5f, 0.72f}, 0.06f, Rgb(0.25f, 0.25f, 0.28f));
  return c.Bytes();
}

std::vector<std::uint8_t> TutorialUnlocks() {
  Canvas c;
  c.Box({0, 0}, {1, 1}, kInk);
  // Painted before the hull, which overlaps the flame's top edge and leaves no gap.
  c.Poly({{0.21f, 0.75f}, {0.29f, 0.75f}, {0.25f, 0.93f}}, Rgb(1, 0.55f, 0.1f));  // flame
  c.Poly({{0.2f, 0.62f}, {0.12f, 0.78f}, {0.2f, 0.74f}}, Rgb(0.85f, 0.15f, 0.15f));
  c.Poly({{0.3f, 0.62f}, {0.38f, 0.78f}, {0.3f, 0.74f}}, Rgb(0.85f, 0.15f, 0.15f));
  c.Box({0.2f, 0.3f}, {0.3f, 0.76f}, Rgb(0.85f, 0.85f, 0.88f));
  c.Poly({{0.2f, 0.3f}, {0.3f, 0.3f}, {0.25f, 0.12f}}, Rgb(0.85f, 0.15f, 0.15f));
  c.Poly({{0.72f, 0.08f}, {0.56f, 0.52f}, {0.68f, 0.52f}, {0.6f, 0.92f}, {0.88f, 0.42f}, {0.75f, 0.42f}, {0.85f, 0.08f}},
         Rgb(0.55f, 0.8f, 1));
  return c.Bytes();
}

std::vector<std::uint8_t> TutorialPause() {
  Canvas c;
  c.Circle({0.5f, 0.5f}, 0.44f, Rgb(0.35f, 0.36f, 0.42f));
  // Uses the disc's own radius, so the border lies within its edge. The corners of the picture
  // stay transparent.
  c.Ring({0.5f, 0.5f}, 0.44f, 0.03f, Rgb(0.9f, 0.9f, 0.95f));
  c.Box({0.36f, 0.3f}, {0.45f, 0.7f}, Rgb(1, 1, 1));
  c.Box({0.55f, 0.3f}, {0.64f, 0.7f}, Rgb(1, 1, 1));
  return c.Bytes();
}

// A roof gun on a violet star: the weapon a daily reward grants.
std::vector<std::uint8_t> RareItem() {
  Canvas c;
  c.Circle({0.5f, 0.5f}, 0.48f, Rgb(0.42f, 0.2f, 0.62f));
  c.Ring({0.5f, 0.5f}, 0.48f, 0.05f, Rgb(0.95f, 0.75f, 0.25f));
  const Vec4 metal = Rgb(0.78f, 0.8f, 0.86f), dark = Rgb(0.25f, 0.27f, 0.32f);
  c.Box({0.18f, 0.4f}, {0.84f, 0.5f}, metal);    // barrel
  c.Box({0.78f, 0.37f}, {0.86f, 0.53f}, dark);   // muzzle
  c.Box({0.22f, 0.46f}, {0.52f, 0.6f}, metal);   // body
  c.Box({0.3f, 0.6f}, {0.42f, 0.78f}, dark);     // grip
  c.Box({0.3f, 0.34f}, {0.44f, 0.4f}, dark);     // sight
  return c.Bytes();
}

// A white tick on a green disc: a claimed slot.
std::vector<std::uint8_t> Check() {
  Canvas c;
  c.Circle({0.5f, 0.5f}, 0.46f, Rgb(0.2f, 0.65f, 0.3f));
  auto near = [](float x, float y, Vec2 a, Vec2 b, float w) {
    const Vec2 ab = b - a, ap = Vec2{x, y} - a;
    // Finds the nearest point on the stroke from a to b, as a share of its length. Clamping gives
    // round ends. The two points must differ, or this divides zero by zero.
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const Vec2 d = ap - ab * t;
    return d.x * d.x + d.y * d.y <= w * w;
  };
  // The strokes share the corner (0.44, 0.68), and their round ends close the joint without a
  // notch.
  c.Fill(Rgb(1, 1, 1), [&](float x, float y) {
    return near(x, y, {0.28f, 0.52f}, {0.44f, 0.68f}, 0.06f) || near(x, y, {0.44f, 0.68f}, {0.74f, 0.34f}, 0.06f);
  });
  return c.Bytes();
}

// [SECTION] the HUD's icons: white shapes, tinted by their image's colour, each one its own outline
// so that a gauge or a warning reads without its colour

std::vector<std::uint8_t> IconHealth() {  // a cross
  Canvas c;
  const Vec4 white = Rgb(1, 1, 1);
  c.Box({0.36f, 0.1f}, {0.64f, 0.9f}, white);
  c.Box({0.1f, 0.36f}, {0.9f, 0.64f}, white);
  return c.Bytes();
}

std::vector<std::uint8_t> IconFuel() {  // a jerrycan: body with a cut corner, handle, spout
  Canvas c;
  const Vec4 white = Rgb(1, 1, 1);
  c.Poly({{0.2f, 0.3f}, {0.42f, 0.3f}, {0.5f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.92f}, {0.2f, 0.92f}}, white);
  c.Poly({{0.2f, 0.3f}, {0.3f, 0.08f}, {0.38f, 0.12f}, {0.3f, 0.32f}}, white);
  c.Box({0.52f, 0.08f}, {0.72f, 0.2f}, white);
  // A dark grey slash rather than a hole, so that the can stays solid.
  c.Poly({{0.28f, 0.42f}, {0.72f, 0.84f}, {0.66f, 0.88f}, {0.24f, 0.46f}}, Rgb(0.25f, 0.25f, 0.25f));
  return c.Bytes();
}

std::vector<std::uint8_t> IconHeat() {  // a flame
  Canvas c;
  c.Fill(Rgb(1, 1, 1), [](float x, float y) {
    const float dy = y - 0.62f;
    // The lower part of a disc of radius 0.3 (0.09 is its square) around (0.5, 0.62).
    const bool bulb = (x - 0.5f) * (x - 0.5f) / 0.09f + dy * dy / 0.09f <= 1 && y > 0.45f;
    // Grows from 0 at y 0.06 to the disc's 0.3 at y 0.62; halfway, at 0.34, it is 0.15.
    const float half = 0.3f * std::clamp((y - 0.06f) / 0.56f, 0.0f, 1.0f);  // narrows to the tip
    // Shifts the tip to the right by about 0.045 and falls to zero at y 0.62, so the flame meets
    // the bulb without a step.
    const float lean = 0.08f * (0.62f - y);
    return bulb || (y >= 0.06f && y <= 0.62f && std::abs(x - 0.5f - lean) <= half);
  });
  c.Ellipse({0.5f, 0.72f}, {0.12f, 0.15f}, Rgb(0.25f, 0.25f, 0.25f));
  return c.Bytes();
}

std::vector<std::uint8_t> IconAmmo() {  // three rounds standing
  Canvas c;
  for (float x : {0.25f, 0.5f, 0.75f}) {
    c.Box({x - 0.08f, 0.4f}, {x + 0.08f, 0.9f}, Rgb(1, 1, 1));
    c.Ellipse({x, 0.4f}, {0.08f, 0.26f}, Rgb(1, 1, 1));
    c.Box({x - 0.09f, 0.8f}, {x + 0.09f, 0.84f}, Rgb(0.25f, 0.25f, 0.25f));
  }
  return c.Bytes();
}

std::vector<std::uint8_t> IconWarning() {  // a triangle holding "!"
  Canvas c;
  c.Poly({{0.5f, 0.06f}, {0.96f, 0.9f}, {0.04f, 0.9f}}, Rgb(1, 1, 1));
  c.Box({0.45f, 0.32f}, {0.55f, 0.64f}, Rgb(0.1f, 0.1f, 0.1f));
  c.Circle({0.5f, 0.76f}, 0.06f, Rgb(0.1f, 0.1f, 0.1f));
  return c.Bytes();
}

std::vector<std::uint8_t> IconHit() {  // a burst: an eight-pointed star
  Canvas c;
  c.Fill(Rgb(1, 1, 1), [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // The cosine's size peaks eight times a turn, every 45 degrees. The radius reaches 0.46 at
    // angle 0 and drops to 0.26 at 22.5 degrees.
    return r <= 0.26f + 0.2f * std::abs(std::cos(a * 4));
  });
  return c.Bytes();
}

}  // namespace

std::span<const std::string_view> PictureBook::Names() { return kNames; }

// Has to keep step with kNames: a name listed there but without a branch here would be offered by
// Names and come back empty.
std::vector<std::uint8_t> PictureBook::Paint(std::string_view name) {
  // The exact length and the digit's range are checked first, so Avatar gets 0 to 3 and a name
  // such as "avatar_12" does not match.
  if (name.starts_with("avatar_") && name.size() == 8 && name[7] >= '0' && name[7] <= '3') return Avatar(name[7] - '0');
  if (name == "coin") return Coin();
  if (name == "lock") return Lock();
  if (name == "spin_wheel") return Wheel();
  for (int i = 0; i < kWheelSegments; ++i)
    if (name == std::string_view(kWheel.lit[i], 10)) return Lit(i);
  for (int i = 0; i < kNeedles; ++i)
    if (name == std::string_view(kWheel.needle[i], 14)) return Needle(i);
  if (name == "tut_steer") return TutorialSteer();
  if (name == "tut_ram") return TutorialRam();
  if (name == "tut_bars") return TutorialBars();
  if (name == "tut_gun") return TutorialGun();
  if (name == "tut_unlocks") return TutorialUnlocks();
  if (name == "tut_pause") return TutorialPause();
  if (name == "rare_item") return RareItem();
  if (name == "check") return Check();
  if (name == "icon_health") return IconHealth();
  if (name == "icon_fuel") return IconFuel();
  if (name == "icon_heat") return IconHeat();
  if (name == "icon_ammo") return IconAmmo();
  if (name == "icon_warning") return IconWarning();
  if (name == "icon_hit") return IconHit();
  return {};
}
