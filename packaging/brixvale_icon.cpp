// brixvale_icon — draws the game's icon (a car on a street running into a dusk horizon, a zombie
// at the kerb) and writes it as square PNGs: brixvale_icon OUTDIR SIZE… → OUTDIR/SIZExSIZE/brixvale.png
// The icon is drawn in code so that the game ships no binary assets.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
struct Colour {
  float r, g, b, a;
};

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  const float cx = std::clamp(x, x0 + radius, x1 - radius);
  const float cy = std::clamp(y, y0 + radius, y1 - radius);
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// The colour of the icon at (x, y), both 0 … 1 from the top left corner.
Colour Paint(float x, float y) {
  const Colour none{0, 0, 0, 0};
  if (!InRoundedBox(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f)) return none;
  constexpr float kHorizon = 0.46f;
  Colour c = y < kHorizon ? Mix(Colour{0.10f, 0.11f, 0.26f, 1}, Colour{1.0f, 0.50f, 0.28f, 1}, y / kHorizon)
                          : Mix(Colour{0.16f, 0.20f, 0.14f, 1}, Colour{0.10f, 0.13f, 0.09f, 1}, (y - kHorizon) / (1 - kHorizon));
  if (y < kHorizon && InCircle(x, y, 0.5f, kHorizon, 0.16f)) c = Mix(c, Colour{1.0f, 0.85f, 0.45f, 1}, 0.85f);  // sun
  if (y >= kHorizon) {
    const float depth = (y - kHorizon) / (1 - kHorizon);  // 0 at the horizon, 1 at the bottom edge
    const float half = 0.03f + 0.45f * depth;
    const float dx = std::fabs(x - 0.5f);
    if (dx <= half) {
      c = dx > half - 0.035f * depth - 0.004f ? Colour{0.85f, 0.85f, 0.80f, 1} : Colour{0.23f, 0.24f, 0.27f, 1};
      // Centre dashes that shrink into the distance.
      const float phase = std::fmod(std::sqrt(depth) * 5.0f, 1.0f);
      if (dx < 0.006f + 0.02f * depth && phase < 0.5f) c = Colour{0.98f, 0.80f, 0.20f, 1};
    }
  }
  // The zombie at the left kerb: green head, ragged body.
  if (InRoundedBox(x, y, 0.17f, 0.55f, 0.27f, 0.74f, 0.03f)) c = Colour{0.30f, 0.36f, 0.50f, 1};
  if (InCircle(x, y, 0.22f, 0.51f, 0.055f)) c = Colour{0.45f, 0.80f, 0.30f, 1};
  if (InCircle(x, y, 0.205f, 0.50f, 0.012f) || InCircle(x, y, 0.24f, 0.50f, 0.012f)) c = Colour{0.9f, 0.1f, 0.1f, 1};
  // The car, seen from behind: wheels, body, rear window, lights.
  if (InRoundedBox(x, y, 0.30f, 0.80f, 0.38f, 0.92f, 0.02f) || InRoundedBox(x, y, 0.62f, 0.80f, 0.70f, 0.92f, 0.02f))
    c = Colour{0.06f, 0.06f, 0.07f, 1};
  if (InRoundedBox(x, y, 0.28f, 0.62f, 0.72f, 0.86f, 0.06f)) c = Colour{0.86f, 0.16f, 0.14f, 1};
  if (InRoundedBox(x, y, 0.35f, 0.65f, 0.65f, 0.73f, 0.03f)) c = Colour{0.15f, 0.20f, 0.28f, 1};
  if (InRoundedBox(x, y, 0.30f, 0.77f, 0.38f, 0.81f, 0.015f) || InRoundedBox(x, y, 0.62f, 0.77f, 0.70f, 0.81f, 0.015f))
    c = Colour{1.0f, 0.85f, 0.30f, 1};
  if (InRoundedBox(x, y, 0.46f, 0.56f, 0.54f, 0.63f, 0.01f)) c = Colour{0.25f, 0.25f, 0.28f, 1};  // roof gun
  return c;
}

// 4×4 samples a pixel, so that edges stay smooth at 16 pixels.
std::vector<unsigned char> Draw(int size) {
  constexpr int kSamples = 4;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = Paint((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      unsigned char* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      const auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      out[0] = byte(a > 0 ? r / a : 0);
      out[1] = byte(a > 0 ? g / a : 0);
      out[2] = byte(a > 0 ? b / a : 0);
      out[3] = byte(a / (kSamples * kSamples));
    }
  return rgba;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brixvale_icon OUTDIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "brixvale_icon: size '%s' is not 8 to 1024 pixels\n", argv[i]);
      return 2;
    }
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::error_code ec;
    std::filesystem::create_directories(dir / name, ec);
    const std::string file = (dir / name / "brixvale.png").string();
    const auto rgba = Draw(size);
    if (!stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "brixvale_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
