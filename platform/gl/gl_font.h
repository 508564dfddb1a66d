// GlFont — DejaVu Sans packed by stb_truetype into one 8-bit atlas; lays UTF-8 text out as quads.
//
// The atlas holds Basic Latin, Latin-1 Supplement, Latin Extended-A, Greek and Cyrillic, the
// ellipsis and U+FFFD, each baked at a ladder of sizes from 6 to 48 pixels. Text is drawn from the
// bake nearest its size with each glyph's corner on a whole pixel: a bake much larger than the text
// is sampled too sparsely, and thin strokes fall between the samples. Text is read as UTF-8
// (core/utf8.h): a code point the atlas lacks and every ill-formed byte sequence are drawn as U+FFFD
// (or the font's missing-glyph box when it has no U+FFFD); control characters take no room. Width,
// Fit and the Append calls lay text out alike, with one table of advances for every size, so that
// what is measured is what is drawn and widths scale exactly with the size.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/maths.h"
#include "core/ui_text.h"

struct UiVertex {
  Vec2 position;  // pixels, origin top-left
  Vec2 uv;
  Vec4 color;
};

struct TextClip {
  Vec2 min, max;  // pixels, origin top-left
};

class GlFont {
 public:
  GlFont();
  ~GlFont();
  bool Load(const char* ttfPath);  // Pack, then upload the atlas (GL context current); false, with a log line, when the font cannot be read
  bool Pack(const char* ttfPath);  // the atlas in memory only: layout works without GL (tests)
  unsigned Texture() const { return texture_; }
  Vec2 WhiteUv() const;            // a texel of full coverage, for plain quads
  bool Has(char32_t c) const;      // the atlas holds a glyph of c's own
  const std::vector<unsigned char>& Atlas() const { return bitmap_; }  // its pixels until uploaded
  static constexpr int kAtlasW = 2048, kAtlasH = 2048;

  float Width(std::string_view text, float pixels) const;
  // Bytes of the longest prefix of text, in whole code points, no wider than width.
  std::size_t Fit(std::string_view text, float pixels, float width) const;
  // Appends the quads of text with its baseline starting at (x, y); with a clip, cut at its edges.
  void Append(std::vector<UiVertex>& out, std::string_view text, float x, float y, float pixels, Vec4 color) const;
  void Append(std::vector<UiVertex>& out, std::string_view text, float x, float y, float pixels, Vec4 color,
              const TextClip& clip) const;
  // A label in its box (pixels): centred on the box's middle line, aligned, and never drawn outside
  // the box. Text wider than the box is shrunk (to half its size at most) or ended with an ellipsis
  // as overflow says, and then starts at the left edge whatever the alignment, so that its
  // beginning shows; what still does not fit is cut at the box's edges.
  void AppendLabel(std::vector<UiVertex>& out, std::string_view text, Vec2 min, Vec2 max, float pixels, Vec4 color,
                   UiText::Align align, UiText::Overflow overflow) const;
  float Ascent(float pixels) const { return pixels * 0.76f; }

 private:
  // Steps of a fifth or so (a quarter at most): from 6 to 48 pixels the nearest bake is at most 12%
  // off the size drawn, which the sampler's linear filter takes whole. Larger text is magnified.
  static constexpr float kBakes[] = {6, 7, 8, 10, 12, 14, 17, 20, 24, 29, 35, 41, 48};
  static constexpr int kBakeCount = static_cast<int>(std::size(kBakes));
  struct Glyph {
    float x0, y0, x1, y1;  // bake pixels, from the pen on the baseline
    Vec2 uv0, uv1;
  };
  int Find(char32_t c) const;  // index in codes_; -1 for control characters
  int BakeFor(float pixels) const;
  const Glyph& Box(int bake, int index) const {
    return glyphs_[static_cast<std::size_t>(bake) * codes_.size() + static_cast<std::size_t>(index)];
  }
  template <class Visit> void Layout(std::string_view text, Visit&& visit) const;
  void Quad(std::vector<UiVertex>& out, const Glyph& g, float x, float y, float scale, Vec4 color,
            const TextClip* clip) const;

  std::vector<char32_t> codes_;  // ascending; advances_ in the same order
  std::vector<float> advances_;  // ems
  std::vector<Glyph> glyphs_;    // per bake, codes_.size() each
  int placeholder_ = -1;         // index of U+FFFD in codes_
  std::vector<unsigned char> bitmap_;
  unsigned texture_ = 0;
};
