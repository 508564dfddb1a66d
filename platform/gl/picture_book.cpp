#include "platform/gl/picture_book.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::string_view kNames[] = {"avatar_0", "avatar_1", "avatar_2", "avatar_3", "coin", "lock", "rare_item", "check"};

// A small canvas with anti-aliased shapes (4 × 4 samples a pixel), painted back to front.
class Canvas {
 public:
  Canvas() : px_(static_cast<std::size_t>(PictureBook::kSize * PictureBook::kSize), Vec4{0}) {}

  // Coverage of a shape given as an inside test in unit coordinates (0 … 1, y down).
  template <class Inside> void Fill(Vec4 color, Inside inside) {
    const int n = PictureBook::kSize;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            hits += inside((static_cast<float>(x) + (sx + 0.5f) / 4) / n, (static_cast<float>(y) + (sy + 0.5f) / 4) / n);
        if (!hits) continue;
        const float a = color.a * static_cast<float>(hits) / 16.0f;
        Vec4& d = px_[static_cast<std::size_t>(y * n + x)];
        const float out = a + d.a * (1 - a);
        if (out <= 0) continue;
        const Vec3 rgb = (Vec3(color) * a + Vec3(d) * d.a * (1 - a)) / out;
        d = Vec4(rgb, out);
      }
  }
  void Ellipse(Vec2 c, Vec2 r, Vec4 color) {
    Fill(color, [=](float x, float y) {
      const float dx = (x - c.x) / r.x, dy = (y - c.y) / r.y;
      return dx * dx + dy * dy <= 1;
    });
  }
  void Circle(Vec2 c, float r, Vec4 color) { Ellipse(c, {r, r}, color); }
  void Box(Vec2 lo, Vec2 hi, Vec4 color) {
    Fill(color, [=](float x, float y) { return x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y; });
  }
  void Ring(Vec2 c, float r, float width, Vec4 color) {
    Fill(color, [=](float x, float y) {
      const float d = std::hypot(x - c.x, y - c.y);
      return d <= r && d >= r - width;
    });
  }

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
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
  c.Ellipse({0.5f, 1.02f}, {0.36f, 0.3f}, shirt);
  c.Box({0.43f, 0.62f}, {0.57f, 0.76f}, skin);  // neck
  c.Ellipse({0.5f, 0.47f}, {0.2f, 0.24f}, skin);
}

void Eyes(Canvas& c, Vec4 color) {
  for (float x : {0.42f, 0.58f}) c.Circle({x, 0.45f}, 0.025f, color);
}

std::vector<std::uint8_t> Avatar(int which) {
  Canvas c;
  const Vec4 dark = Rgb(0.1f, 0.08f, 0.08f);
  switch (which) {
    case 0:  // bald and bearded, in a hi-vis vest
      Bust(c, Rgb(0.95f, 0.5f, 0.15f), Rgb(0.93f, 0.74f, 0.6f), Rgb(0.85f, 0.95f, 0.2f));
      c.Ellipse({0.5f, 0.62f}, {0.19f, 0.12f}, Rgb(0.45f, 0.25f, 0.12f));  // beard
      Eyes(c, dark);
      c.Box({0.36f, 0.38f}, {0.47f, 0.4f}, Rgb(0.45f, 0.25f, 0.12f));
      c.Box({0.53f, 0.38f}, {0.64f, 0.4f}, Rgb(0.45f, 0.25f, 0.12f));
      break;
    case 1:  // long dark hair, a red jacket
      Bust(c, Rgb(0.45f, 0.25f, 0.6f), Rgb(0.8f, 0.6f, 0.48f), Rgb(0.75f, 0.15f, 0.15f));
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
      for (float x : {0.42f, 0.58f}) c.Circle({x, 0.45f}, 0.014f, dark);
      c.Box({0.44f, 0.59f}, {0.56f, 0.61f}, dark);
      break;
    default:  // one of them: green skin, stitches, a torn shirt
      Bust(c, Rgb(0.25f, 0.3f, 0.2f), Rgb(0.55f, 0.7f, 0.45f), Rgb(0.55f, 0.5f, 0.45f));
      c.Circle({0.42f, 0.45f}, 0.035f, Rgb(0.95f, 0.9f, 0.3f));
      c.Circle({0.58f, 0.45f}, 0.02f, Rgb(0.95f, 0.9f, 0.3f));
      c.Box({0.38f, 0.6f}, {0.62f, 0.63f}, dark);
      for (float x : {0.42f, 0.48f, 0.54f, 0.6f}) c.Box({x, 0.57f}, {x + 0.012f, 0.66f}, dark);
      c.Box({0.55f, 0.27f}, {0.57f, 0.37f}, Rgb(0.3f, 0.2f, 0.2f));  // scar
      break;
  }
  return c.Bytes();
}

std::vector<std::uint8_t> Coin() {
  Canvas c;
  c.Circle({0.5f, 0.5f}, 0.46f, Rgb(0.75f, 0.52f, 0.08f));
  c.Circle({0.5f, 0.5f}, 0.38f, Rgb(0.98f, 0.78f, 0.2f));
  c.Box({0.44f, 0.3f}, {0.56f, 0.7f}, Rgb(0.8f, 0.55f, 0.1f));
  return c.Bytes();
}

std::vector<std::uint8_t> Lock() {
  Canvas c;
  c.Ring({0.5f, 0.42f}, 0.22f, 0.07f, Rgb(0.75f, 0.75f, 0.8f));
  c.Box({0.24f, 0.42f}, {0.76f, 0.86f}, Rgb(0.85f, 0.65f, 0.15f));
  c.Circle({0.5f, 0.6f}, 0.06f, Rgb(0.2f, 0.15f, 0.05f));
  c.Box({0.48f, 0.6f}, {0.52f, 0.74f}, Rgb(0.2f, 0.15f, 0.05f));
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
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const Vec2 d = ap - ab * t;
    return d.x * d.x + d.y * d.y <= w * w;
  };
  c.Fill(Rgb(1, 1, 1), [&](float x, float y) {
    return near(x, y, {0.28f, 0.52f}, {0.44f, 0.68f}, 0.06f) || near(x, y, {0.44f, 0.68f}, {0.74f, 0.34f}, 0.06f);
  });
  return c.Bytes();
}

}  // namespace

std::span<const std::string_view> PictureBook::Names() { return kNames; }

std::vector<std::uint8_t> PictureBook::Paint(std::string_view name) {
  if (name.starts_with("avatar_") && name.size() == 8 && name[7] >= '0' && name[7] <= '3') return Avatar(name[7] - '0');
  if (name == "coin") return Coin();
  if (name == "lock") return Lock();
  if (name == "rare_item") return RareItem();
  if (name == "check") return Check();
  return {};
}
