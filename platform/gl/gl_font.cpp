#include "platform/gl/gl_font.h"

#include <epoxy/gl.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/log.h"
#include "core/utf8.h"

namespace {
struct Range {
  char32_t first, last;
};
// What a gamer ID may hold, with the ellipsis of cut labels, the play mark of the advert controls
// and the placeholder.
constexpr Range kRanges[] = {
    {0x20, 0x7E},    // Basic Latin
    {0xA0, 0xFF},    // Latin-1 Supplement
    {0x100, 0x17F},  // Latin Extended-A
    {0x370, 0x3FF},  // Greek and Coptic
    {0x400, 0x4FF},  // Cyrillic
    {0x2026, 0x2026},
    {0x25B6, 0x25B6},
    {0xFFFD, 0xFFFD},
};
constexpr int kPadding = 2;     // keeps neighbours out of a glyph's edge when filtered
constexpr int kWhiteRows = 4;   // bottom rows kept out of the packing for the solid corner
constexpr float kShrinkFloor = 0.5f;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

GlFont::GlFont() = default;

GlFont::~GlFont() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool GlFont::Pack(const char* ttfPath) {
  codes_.clear();
  advances_.clear();
  glyphs_.clear();
  placeholder_ = -1;
  bitmap_.assign(static_cast<std::size_t>(kAtlasW * kAtlasH), 0);
  for (int y = kAtlasH - kWhiteRows; y < kAtlasH; ++y)
    for (int x = kAtlasW - kWhiteRows; x < kAtlasW; ++x) bitmap_[static_cast<std::size_t>(y * kAtlasW + x)] = 255;

  // One read of the whole file: a stream iterator would copy it byte by byte.
  std::vector<unsigned char> ttf;
  std::ifstream in(ttfPath, std::ios::binary | std::ios::ate);
  if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
    ttf.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(ttf.data()), size)) ttf.clear();
  }
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::Error("cannot read the font ", ttfPath, "; text is not drawn");
    return false;
  }
  // Only code points the font maps are packed: stb_truetype would give each missing one the
  // missing-glyph box. U+FFFD always is, as the font's own or, failing that, as that box.
  std::vector<int> wanted;
  for (const Range& r : kRanges)
    for (char32_t c = r.first; c <= r.last; ++c)
      if (c == Utf8::kReplacement || stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0)
        wanted.push_back(static_cast<int>(c));
  std::vector<stbtt_packedchar> packed(wanted.size() * kBakeCount);
  stbtt_pack_range ranges[kBakeCount] = {};
  for (int b = 0; b < kBakeCount; ++b) {
    ranges[b].font_size = kBakes[b];
    ranges[b].array_of_unicode_codepoints = wanted.data();
    ranges[b].num_chars = static_cast<int>(wanted.size());
    ranges[b].chardata_for_range = packed.data() + static_cast<std::size_t>(b) * wanted.size();
  }
  stbtt_pack_context pack;
  bool ok = stbtt_PackBegin(&pack, bitmap_.data(), kAtlasW, kAtlasH - kWhiteRows, kAtlasW, kPadding, nullptr) != 0;
  if (ok) {
    ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, kBakeCount) != 0;
    stbtt_PackEnd(&pack);
  }
  if (!ok) {
    Log::Error("the glyphs of ", ttfPath, " do not fit the ", kAtlasW, "x", kAtlasH, " atlas; some are not drawn");
  }
  const float largest = kBakes[kBakeCount - 1];
  codes_.assign(wanted.begin(), wanted.end());
  advances_.reserve(wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // One advance for every size, from the largest bake (stb_truetype leaves them unrounded).
    advances_.push_back(packed[static_cast<std::size_t>(kBakeCount - 1) * wanted.size() + i].xadvance / largest);
    if (wanted[i] == static_cast<int>(Utf8::kReplacement)) placeholder_ = static_cast<int>(i);
  }
  glyphs_.reserve(packed.size());
  for (const stbtt_packedchar& p : packed)
    glyphs_.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2,
                       {static_cast<float>(p.x0) / kAtlasW, static_cast<float>(p.y0) / kAtlasH},
                       {static_cast<float>(p.x1) / kAtlasW, static_cast<float>(p.y1) / kAtlasH}});
  return true;
}

bool GlFont::Load(const char* ttfPath) {
  const bool ok = Pack(ttfPath);
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasW, kAtlasH, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  bitmap_ = {};  // the GPU has it now
  return ok;
}

Vec2 GlFont::WhiteUv() const { return {(kAtlasW - 2.0f) / kAtlasW, (kAtlasH - 2.0f) / kAtlasH}; }

bool GlFont::Has(char32_t c) const { return std::binary_search(codes_.begin(), codes_.end(), c); }

int GlFont::Find(char32_t c) const {
  if (IsControl(c)) return -1;
  const auto it = std::lower_bound(codes_.begin(), codes_.end(), c);
  if (it != codes_.end() && *it == c) return static_cast<int>(it - codes_.begin());
  return placeholder_;
}

int GlFont::BakeFor(float pixels) const {
  int best = 0;
  for (int b = 1; b < kBakeCount; ++b)
    if (std::abs(std::log(pixels / kBakes[b])) < std::abs(std::log(pixels / kBakes[best]))) best = b;
  return best;
}

// Calls visit(index in codes_, pen in ems, first byte of its code point) for every glyph of text;
// stops when visit returns false. The one walk over text that Width, Fit and Append share.
template <class Visit> void GlFont::Layout(std::string_view text, Visit&& visit) const {
  float pen = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const int index = Find(Utf8::Next(text, at));
    if (index < 0) continue;
    if (!visit(index, pen, start)) return;
    pen += advances_[static_cast<std::size_t>(index)];
  }
}

float GlFont::Width(std::string_view text, float pixels) const {
  float w = 0;
  Layout(text, [&](int index, float pen, std::size_t) {
    w = pen + advances_[static_cast<std::size_t>(index)];
    return true;
  });
  return w * pixels;
}

std::size_t GlFont::Fit(std::string_view text, float pixels, float width) const {
  const float limit = width / std::max(pixels, 1e-6f);
  std::size_t bytes = text.size();  // all of it, unless a glyph passes the limit
  Layout(text, [&](int index, float pen, std::size_t start) {
    if (pen + advances_[static_cast<std::size_t>(index)] <= limit) return true;
    bytes = start;
    return false;
  });
  return bytes;
}

void GlFont::Quad(std::vector<UiVertex>& out, const Glyph& g, float x, float y, float scale, Vec4 color,
                  const TextClip* clip) const {
  // The glyph's corner on a whole pixel: drawn at its bake's size, every texel then lands on one
  // pixel, and at any size the sampling of a glyph does not depend on where its pen fell.
  float x0 = std::round(x + g.x0 * scale), y0 = std::round(y + g.y0 * scale);
  float x1 = x0 + (g.x1 - g.x0) * scale, y1 = y0 + (g.y1 - g.y0) * scale;
  if (x1 <= x0 || y1 <= y0) return;  // blanks
  Vec2 uv0 = g.uv0, uv1 = g.uv1;
  if (clip) {
    if (x1 <= clip->min.x || x0 >= clip->max.x || y1 <= clip->min.y || y0 >= clip->max.y) return;
    // Cut the quad and its texture window by the same fractions.
    const Vec2 du{(uv1.x - uv0.x) / (x1 - x0), (uv1.y - uv0.y) / (y1 - y0)};
    if (x0 < clip->min.x) uv0.x += (clip->min.x - x0) * du.x, x0 = clip->min.x;
    if (x1 > clip->max.x) uv1.x -= (x1 - clip->max.x) * du.x, x1 = clip->max.x;
    if (y0 < clip->min.y) uv0.y += (clip->min.y - y0) * du.y, y0 = clip->min.y;
    if (y1 > clip->max.y) uv1.y -= (y1 - clip->max.y) * du.y, y1 = clip->max.y;
  }
  out.push_back({{x0, y0}, uv0, color});
  out.push_back({{x1, y0}, {uv1.x, uv0.y}, color});
  out.push_back({{x1, y1}, uv1, color});
  out.push_back({{x0, y0}, uv0, color});
  out.push_back({{x1, y1}, uv1, color});
  out.push_back({{x0, y1}, {uv0.x, uv1.y}, color});
}

void GlFont::Append(std::vector<UiVertex>& out, std::string_view text, float x, float y, float pixels, Vec4 color) const {
  if (pixels <= 0) return;
  const int bake = BakeFor(pixels);
  const float scale = pixels / kBakes[bake];
  Layout(text, [&](int index, float pen, std::size_t) {
    Quad(out, Box(bake, index), x + pen * pixels, y, scale, color, nullptr);
    return true;
  });
}

void GlFont::Append(std::vector<UiVertex>& out, std::string_view text, float x, float y, float pixels, Vec4 color,
                    const TextClip& clip) const {
  if (pixels <= 0) return;
  const int bake = BakeFor(pixels);
  const float scale = pixels / kBakes[bake];
  Layout(text, [&](int index, float pen, std::size_t) {
    const float at = x + pen * pixels;
    // No glyph reaches half an em left of its pen: from here on everything is past the edge.
    if (at - pixels * 0.5f >= clip.max.x) return false;
    Quad(out, Box(bake, index), at, y, scale, color, &clip);
    return true;
  });
}

void GlFont::AppendLabel(std::vector<UiVertex>& out, std::string_view text, Vec2 min, Vec2 max, float pixels,
                         Vec4 color, UiText::Align align, UiText::Overflow overflow) const {
  if (text.empty() || pixels < 2 || max.x <= min.x || max.y <= min.y) return;
  const float room = max.x - min.x;
  float width = Width(text, pixels);
  if (overflow == UiText::Overflow::Shrink && width > room) {
    const float scale = std::max(room / width, kShrinkFloor);
    pixels *= scale;
    width *= scale;
  }
  std::string_view shown = text;
  float dots = 0;
  if (overflow == UiText::Overflow::Ellipsis && width > room) {
    dots = Width("\u2026", pixels);
    shown = text.substr(0, Fit(text, pixels, room - dots));
    while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);  // "Ace …" reads as a gap
    width = Width(shown, pixels) + dots;
  }
  float x = min.x;
  if (width <= room && align == UiText::Align::Center) x = (min.x + max.x - width) * 0.5f;
  if (width <= room && align == UiText::Align::Right) x = max.x - width;
  const float baseline = (min.y + max.y) * 0.5f + Ascent(pixels) * 0.5f - pixels * 0.08f;
  const TextClip clip{min, max};
  Append(out, shown, x, baseline, pixels, color, clip);
  if (dots > 0) Append(out, "\u2026", x + Width(shown, pixels), baseline, pixels, color, clip);
}
