// GlFont — DejaVu Sans baked by stb_truetype into one 8-bit atlas; lays text out as quads.
#pragma once

#include <string_view>
#include <vector>

#include "core/maths.h"

struct UiVertex {
  Vec2 position;  // pixels, origin top-left
  Vec2 uv;
  Vec4 color;
};

class GlFont {
 public:
  GlFont();
  ~GlFont();
  bool Load(const char* ttfPath);  // false (with a log line) when the font cannot be read
  unsigned Texture() const { return texture_; }
  Vec2 WhiteUv() const;            // a texel of full coverage, for plain quads

  float Width(std::string_view text, float pixels) const;
  // Appends the quads of text with its baseline starting at (x, y).
  void Append(std::vector<UiVertex>& out, std::string_view text, float x, float y, float pixels, Vec4 color) const;
  float Ascent(float pixels) const { return pixels * 0.76f; }

 private:
  static constexpr int kAtlasW = 1024, kAtlasH = 512;
  static constexpr float kBakePixels = 48;
  struct Glyph;
  std::vector<unsigned char> baked_;  // stbtt_bakedchar × 96, opaque here
  unsigned texture_ = 0;
};
