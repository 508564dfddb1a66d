#include "platform/gl/gl_font.h"

#include <epoxy/gl.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

#include "core/log.h"

namespace {
constexpr int kFirst = 32, kCount = 96;
const stbtt_bakedchar* Chars(const std::vector<unsigned char>& baked) {
  return reinterpret_cast<const stbtt_bakedchar*>(baked.data());
}
}  // namespace

GlFont::GlFont() : baked_(sizeof(stbtt_bakedchar) * kCount) {}

GlFont::~GlFont() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool GlFont::Load(const char* ttfPath) {
  std::ifstream in(ttfPath, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), {});
  std::vector<unsigned char> bitmap(kAtlasW * kAtlasH, 0);
  if (ttf.empty() || stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, bitmap.data(), kAtlasW, kAtlasH, kFirst, kCount,
                                          reinterpret_cast<stbtt_bakedchar*>(baked_.data())) <= 0) {
    Log::Error("cannot read the font ", ttfPath, "; text is not drawn");
  }
  // A solid corner for plain quads.
  for (int y = kAtlasH - 4; y < kAtlasH; ++y)
    for (int x = kAtlasW - 4; x < kAtlasW; ++x) bitmap[static_cast<std::size_t>(y * kAtlasW + x)] = 255;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasW, kAtlasH, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return !ttf.empty();
}

Vec2 GlFont::WhiteUv() const { return {(kAtlasW - 2.0f) / kAtlasW, (kAtlasH - 2.0f) / kAtlasH}; }

float GlFont::Width(std::string_view text, float pixels) const {
  float w = 0;
  for (unsigned char ch : text)
    if (ch >= kFirst && ch < kFirst + kCount) w += Chars(baked_)[ch - kFirst].xadvance;
  return w * pixels / kBakePixels;
}

void GlFont::Append(std::vector<UiVertex>& out, std::string_view text, float x, float y, float pixels, Vec4 color) const {
  const float scale = pixels / kBakePixels;
  float pen = 0;
  for (unsigned char ch : text) {
    if (ch < kFirst || ch >= kFirst + kCount) continue;
    const stbtt_bakedchar& g = Chars(baked_)[ch - kFirst];
    const float x0 = x + (pen + g.xoff) * scale, y0 = y + g.yoff * scale;
    const float x1 = x0 + static_cast<float>(g.x1 - g.x0) * scale, y1 = y0 + static_cast<float>(g.y1 - g.y0) * scale;
    const Vec2 uv0{static_cast<float>(g.x0) / kAtlasW, static_cast<float>(g.y0) / kAtlasH};
    const Vec2 uv1{static_cast<float>(g.x1) / kAtlasW, static_cast<float>(g.y1) / kAtlasH};
    out.push_back({{x0, y0}, uv0, color});
    out.push_back({{x1, y0}, {uv1.x, uv0.y}, color});
    out.push_back({{x1, y1}, uv1, color});
    out.push_back({{x0, y0}, uv0, color});
    out.push_back({{x1, y1}, uv1, color});
    out.push_back({{x0, y1}, {uv0.x, uv1.y}, color});
    pen += g.xadvance;
  }
}
