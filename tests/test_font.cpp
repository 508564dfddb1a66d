// The text atlas and layout, without a GL context: which characters have glyphs, how any bytes are
// read, that measuring agrees with drawing, and that a label stays inside its box.
#include "tests/test_support.h"
#include "core/utf8.h"
#include "platform/gl/gl_font.h"

namespace {

// SetUpTestSuite asserts that this file packs, so the suite needs it installed at this path.
// Several limits below, such as a name between 200 and 400 wide at 40 pixels, depend on this
// font's proportions.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Shares one packed font among the tests and turns its output into something checkable. Append
// emits six vertices a quad, where vertex 0 holds the minimum corner and vertex 2 the maximum. The
// helpers read a glyph's rectangle and texture window from those two alone, and the tests step
// through vertices by six.
class FontTest : public ::testing::Test {
 protected:
  // Packing happens once for the suite, not before each test. The tests only read the font
  // afterwards; one that packed it again would change the atlas under the tests that follow.
  static void SetUpTestSuite() {
    font = new GlFont;
    ASSERT_TRUE(font->Pack(kDejaVu));
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  // The pen starts at the origin, so positions can be read as offsets from the start of the text.
  static std::vector<UiVertex> Quads(std::string_view text, float pixels = 48) {
    std::vector<UiVertex> out;
    font->Append(out, text, 0, 0, pixels, Vec4{1});
    return out;
  }
  // Coverage summed over the atlas under a quad's texture window.
  static long Ink(const UiVertex* quad) {
    const auto& atlas = font->Atlas();
    // The texture window is in fractions of the atlas, so it is scaled to texels and truncated.
    // The maximum corner is exclusive in the loops below.
    const int x0 = static_cast<int>(quad[0].uv.x * GlFont::kAtlasW), y0 = static_cast<int>(quad[0].uv.y * GlFont::kAtlasH);
    const int x1 = static_cast<int>(quad[2].uv.x * GlFont::kAtlasW), y1 = static_cast<int>(quad[2].uv.y * GlFont::kAtlasH);
    long sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += atlas[static_cast<std::size_t>(y * GlFont::kAtlasW + x)];
    return sum;
  }
  // A glyph's texture window serves as its identity: two characters drawn at one size with equal
  // corners share a glyph. The checked at() throws for a character without a quad, such as a
  // blank, instead of reading past the end.
  static Vec2 Uv(std::string_view character, float pixels = 48) { return Quads(character, pixels).at(0).uv; }
  // A quad's coverage as the screen shows it: sampled at every pixel centre inside the quad the way
  // the renderer's sampler does (bilinear, no mipmaps, clamped), 1 a fully covered pixel.
  static double DrawnInk(const UiVertex* quad) {
    const auto& atlas = font->Atlas();
    auto texel = [&](int x, int y) {
      // Clamping repeats the edge texels, so the ix + 1 and iy + 1 neighbours below stay inside
      // the array even at the atlas border.
      x = std::clamp(x, 0, GlFont::kAtlasW - 1), y = std::clamp(y, 0, GlFont::kAtlasH - 1);
      return atlas[static_cast<std::size_t>(y * GlFont::kAtlasW + x)] / 255.0;
    };
    const Vec2 p0 = quad[0].position, p1 = quad[2].position, uv0 = quad[0].uv, uv1 = quad[2].uv;
    double sum = 0;
    for (int py = static_cast<int>(std::floor(p0.y)); py < std::ceil(p1.y); ++py)
      for (int px = static_cast<int>(std::floor(p0.x)); px < std::ceil(p1.x); ++px) {
        const float cx = static_cast<float>(px) + 0.5f, cy = static_cast<float>(py) + 0.5f;
        // A centre on the minimum edge counts and one on the maximum edge does not, so quads that
        // touch never both claim a pixel. A quad of no width or height is skipped whole, before
        // the divisions below.
        if (cx < p0.x || cx >= p1.x || cy < p0.y || cy >= p1.y) continue;
        // Texel centres lie at halves, hence the 0.5 taken off: atlas position 10.5 gives 10.0,
        // all texel 10, while 11.0 gives 10.5, an even mix of texels 10 and 11.
        const float tx = (uv0.x + (cx - p0.x) / (p1.x - p0.x) * (uv1.x - uv0.x)) * GlFont::kAtlasW - 0.5f;
        const float ty = (uv0.y + (cy - p0.y) / (p1.y - p0.y) * (uv1.y - uv0.y)) * GlFont::kAtlasH - 0.5f;
        // floor, not a plain cast, because a position left of the first centre is negative: -0.25
        // must give texel -1 with weight 0.75 towards texel 0, where a cast would give 0 and a
        // negative weight.
        const int ix = static_cast<int>(std::floor(tx)), iy = static_cast<int>(std::floor(ty));
        const double fx = tx - static_cast<float>(ix), fy = ty - static_cast<float>(iy);
        sum += (texel(ix, iy) * (1 - fx) + texel(ix + 1, iy) * fx) * (1 - fy) +
               (texel(ix, iy + 1) * (1 - fx) + texel(ix + 1, iy + 1) * fx) * fy;
      }
    return sum;
  }

  static inline GlFont* font = nullptr;
};

TEST_F(FontTest, LatinGreekAndCyrillicHaveGlyphsOthersDrawThePlaceholder) {
  struct Case {
    const char* name;
    const char* text;
    char32_t code;
    bool own;  // a glyph of its own, else the placeholder
  };
  // The rows with false cover characters outside the packed ranges as well as code points inside
  // or near them that get no glyph. 0x4FF is the last code point of the Cyrillic block, so it
  // catches a range that ends one short.
  const Case cases[] = {
      {"Basic Latin", "A", U'A', true},
      {"Latin-1", "é", U'é', true},
      {"Latin Extended-A", "Ł", U'Ł', true},
      {"Greek", "Ω", U'Ω', true},
      {"Cyrillic", "Ж", U'Ж', true},
      {"Cyrillic supplement end", "ӿ", 0x4FF, true},
      {"ellipsis", "…", 0x2026, true},
      {"play mark", "▶", 0x25B6, true},
      {"CJK", "中", 0x4E2D, false},
      {"emoji", "🚗", 0x1F697, false},
      {"unassigned Greek", "\u0378", 0x378, false},
      {"combining accent alone", "\u0301", 0x301, false},
  };
  const Vec2 placeholder = Uv("\uFFFD");
  for (const Case& c : cases) {
    EXPECT_EQ(font->Has(c.code), c.own) << c.name;
    const auto q = Quads(c.text);
    ASSERT_EQ(q.size(), 6u) << c.name;
    // The sum is in coverage bytes, so the limit equals twenty fully covered texels; an empty
    // atlas window would sum to 0.
    EXPECT_GT(Ink(q.data()), 255 * 20) << c.name << ": the glyph is drawn in the atlas";
    EXPECT_EQ(q[0].uv == placeholder, !c.own) << c.name;
  }
  EXPECT_EQ(Quads(" ").size(), 0u);  // blanks have room but no quad
  EXPECT_GT(font->Width(" ", 48), 0);
}

TEST_F(FontTest, IllFormedBytesDrawOnePlaceholderEachAndControlsTakeNoRoom) {
  struct Case {
    const char* name;
    std::string bytes;
    int placeholders;
    const char* sameWidthAs;
  };
  // The overlong row splits its literal because a hex escape takes every hex digit that follows,
  // so "\xAFb" would swallow the b. The nul row gives its length, since a string built from the
  // bare literal would stop at the nul.
  const Case cases[] = {
      {"stray continuation bytes", "A\x80\xBF", 2, "A\uFFFD\uFFFD"},
      {"overlong form", "\xC0\xAF" "b", 2, "\uFFFD\uFFFDb"},
      {"surrogate", "\xED\xA0\x80", 3, "\uFFFD\uFFFD\uFFFD"},
      {"cut by the end", "Ж\xD0", 1, "Ж\uFFFD"},
      {"four-byte lead at the end", "\xF0", 1, "\uFFFD"},
      {"control characters", "a\tb\n\x7F", 0, "ab"},
      {"nul inside", std::string("a\0b", 3), 0, "ab"},
  };
  const Vec2 placeholder = Uv("\uFFFD");
  for (const Case& c : cases) {
    const auto q = Quads(c.bytes);
    int seen = 0;
    for (std::size_t i = 0; i < q.size(); i += 6) seen += q[i].uv == placeholder;
    EXPECT_EQ(seen, c.placeholders) << c.name;
    // Counting quads cannot show room left by a character that draws nothing, so the width is
    // compared with that of the text without it: "a\tb\n\x7F" must measure the same as "ab".
    EXPECT_FLOAT_EQ(font->Width(c.bytes, 30), font->Width(c.sameWidthAs, 30)) << c.name;
  }
}

TEST_F(FontTest, WidthAndFitAgreeWithTheDrawing) {
  // The mix has two-byte letters, a leading blank, an invalid byte and a three-byte ellipsis, so a
  // slip in advancing over any of them shifts the quads after it.
  const std::string a = "Zoë Ωμέγα", b = " Жук\xFF…";
  // Drawing a, then b at a's measured end, is drawing a + b.
  std::vector<UiVertex> apart, whole;
  font->Append(apart, a, 10, 50, 30, Vec4{1});
  font->Append(apart, b, 10 + font->Width(a, 30), 50, 30, Vec4{1});
  font->Append(whole, a + b, 10, 50, 30, Vec4{1});
  ASSERT_EQ(apart.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_NEAR(apart[i].position.x, whole[i].position.x, 1e-3f) << i;
    EXPECT_EQ(apart[i].uv, whole[i].uv) << i;
  }
  float right = 0;
  for (const UiVertex& v : whole) right = std::max(right, v.position.x);
  // The measured width ends at the pen, not at the last glyph's edge, so the drawn edge may pass
  // it by up to 2 pixels or fall short by less than 20.
  EXPECT_LE(right, 10 + font->Width(a + b, 30) + 2);
  EXPECT_GT(right, 10 + font->Width(a + b, 30) - 20);

  const std::string text = a + b;
  // No room leaves only the empty prefix. When the whole text fits, there is no next code point to
  // try and the checks inside the if are skipped.
  for (float room : {0.0f, 25.0f, 90.0f, 140.0f, 1000.0f}) {
    const std::size_t bytes = font->Fit(text, 30, room);
    const std::string_view prefix = std::string_view(text).substr(0, bytes);
    EXPECT_LE(font->Width(prefix, 30), room) << room;
    if (bytes < text.size()) {
      std::size_t next = bytes;
      Utf8::Next(text, next);
      EXPECT_GT(font->Width(std::string_view(text).substr(0, next), 30), room) << room << ": the longest prefix";
      // The byte \xFF makes a prefix invalid without being a cut character. Only the ellipsis
      // follows it, so a prefix shorter than the text that includes \xFF must end there.
      EXPECT_TRUE(Utf8::Valid(prefix) || prefix.back() == '\xFF') << room << ": whole code points";
    }
  }
}

TEST_F(FontTest, ALabelNeverLeavesItsBox) {
  using A = UiText::Align;
  using O = UiText::Overflow;
  const std::string longId(200, 'W'), blanks(200, ' ');
  std::string cyrillic;
  for (int i = 0; i < 30; ++i) cyrillic += "Жёлтый ";
  struct Case {
    const char* name;
    std::string text;
    A align;
    O overflow;
  };
  const Case cases[] = {
      {"200-character ID, centred", longId, A::Center, O::Clip},
      {"200-character ID, right", longId, A::Right, O::Clip},
      {"blanks only", blanks, A::Center, O::Clip},
      {"long Cyrillic, shrunk", cyrillic, A::Center, O::Shrink},
      {"long Cyrillic, ellipsis", cyrillic, A::Left, O::Ellipsis},
      {"broken bytes", std::string(300, '\xC3'), A::Center, O::Ellipsis},
      {"tall accents in a flat box", "ÉÅŸ ЙЁ", A::Center, O::Clip},
  };
  // The box is 300 wide and 30 high for text of 40 pixels, so even a short label can overflow
  // vertically.
  const Vec2 min{100, 200}, max{400, 230};
  for (const Case& c : cases) {
    std::vector<UiVertex> out;
    font->AppendLabel(out, c.text, min, max, 40, Vec4{1}, c.align, c.overflow);
    for (const UiVertex& v : out) {
      EXPECT_GE(v.position.x, min.x - 1e-3f) << c.name;
      EXPECT_LE(v.position.x, max.x + 1e-3f) << c.name;
      EXPECT_GE(v.position.y, min.y - 1e-3f) << c.name;
      EXPECT_LE(v.position.y, max.y + 1e-3f) << c.name;
      EXPECT_GE(v.uv.x, 0);
      EXPECT_LE(v.uv.x, 1);
    }
    // Forty quads at most, where the 200 letters W would need 1200 vertices in full. The limit
    // holds for Shrink too: its text has 180 letters, so shrinking must stop at some size and cut
    // the rest.
    EXPECT_LE(out.size(), 6u * 40) << c.name << ": what is past the edge is not laid out";
    if (c.text != blanks) {
      EXPECT_FALSE(out.empty()) << c.name;
    }
  }
}

TEST_F(FontTest, OverflowShrinksOrEndsWithAnEllipsisAndShortTextKeepsItsAlignment) {
  const Vec2 min{0, 0}, max{200, 60};
  const std::string name = "Александра Ωμέγα";  // wider than 200 at 40 pixels, narrower at 20
  // These two checks guard the premise: the name overflows at 40 pixels but would fit at half that
  // size, so Shrink can show it whole.
  ASSERT_GT(font->Width(name, 40), 200);
  ASSERT_LT(font->Width(name, 40) * 0.5f, 200);
  auto label = [&](UiText::Overflow o, UiText::Align a = UiText::Align::Center, const std::string& t = "") {
    std::vector<UiVertex> out;
    font->AppendLabel(out, t.empty() ? name : t, min, max, 40, Vec4{1}, a, o);
    return out;
  };
  const auto shrunk = label(UiText::Overflow::Shrink);
  EXPECT_EQ(shrunk.size(), Quads(name).size()) << "every glyph shows, smaller";
  const auto dotted = label(UiText::Overflow::Ellipsis);
  // The last six vertices are the last quad. Uv is asked at 40 pixels, the label's own size, so
  // both windows come from the same request.
  EXPECT_EQ(dotted[dotted.size() - 6].uv, Uv("…", 40));
  EXPECT_LT(dotted.size(), Quads(name).size());
  const auto clipped = label(UiText::Overflow::Clip, UiText::Align::Right);
  EXPECT_NEAR(clipped[0].position.x, Quads(name)[0].position.x, 1e-3f) << "an overflowing text starts at the left edge";

  // Text that fits is untouched by the overflow mode and keeps its alignment.
  for (UiText::Overflow o : {UiText::Overflow::Clip, UiText::Overflow::Shrink, UiText::Overflow::Ellipsis}) {
    const auto right = label(o, UiText::Align::Right, "Ира");
    float maxX = 0;
    for (const UiVertex& v : right) maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(maxX, 200, 4);
    // Three letters at six vertices each, so nothing was cut and no ellipsis added.
    EXPECT_EQ(right.size(), 18u);
  }
}

// The screens' own labels at the smallest sizes they are drawn: 12 pixels, and the 16-unit captions
// of a 1280-wide layout scaled to a 540-wide window. Every glyph must keep the share of its em that
// it covers at 48 pixels: a stroke that falls between the sampled texels shows as a glyph with
// too little ink ("CONT NUE", "HEA_TH").
TEST_F(FontTest, SmallTextKeepsTheInkOfEveryGlyph) {
  const char* labels[] = {"CONTINUE",   "YOUR SCORE", "HEALTH",     "FUEL",         "SPEED",    "TURNING",
                          "110",        "COINS",      "BALANCE",    "DRIVER",       "ACTION",   "KEYBOARD",
                          "GAMEPAD",    "READY",      "OFF",        "REDUCE SHAKE", "FIRE MODE", "WATCH REPLAY",
                          "STEER LEFT", "CONFIRM",    "HIGH SCORE", "DISTANCE 0",   "Tester"};
  constexpr float kLarge = 48;
  // The second size works out at 6.75 pixels.
  for (const float small : {12.0f, 16.0f * 540 / 1280}) {
    for (const char* label : labels) {
      std::vector<UiVertex> large, drawn;
      font->Append(large, label, 0, 100, kLarge, Vec4{1});
      // An ordinary spot in a label's box: pens rarely start on whole pixels.
      font->Append(drawn, label, 17.37f, 40.61f, small, Vec4{1});
      // Labels are plain ASCII, one byte a letter, so with the blanks gone quad q / 6 belongs to
      // inked[q / 6].
      std::string inked = label;  // the letters with quads, in order
      std::erase(inked, ' ');
      ASSERT_EQ(drawn.size(), 6 * inked.size()) << label;
      ASSERT_EQ(large.size(), drawn.size()) << label;
      for (std::size_t q = 0; q < drawn.size(); q += 6) {
        // Dividing by the em squared makes the sizes comparable: a glyph with 460.8 pixels of ink
        // at 48 covers 0.2 of its em, and at 12 must show about 28.8, within 15 percent.
        const double want = DrawnInk(&large[q]) / (kLarge * kLarge), got = DrawnInk(&drawn[q]) / (small * small);
        EXPECT_NEAR(got / want, 1, 0.15) << label << " at " << small << " px: " << inked[q / 6];
      }
    }
  }
}

// A font that failed to pack must still take calls: text adds no vertices, not even placeholders
// for the invalid byte, and measures 0. The capture is declared before Pack so that it sees the
// message.
TEST(FontLoadTest, AMissingFontLogsAndDrawsNothing) {
  Log::Capture log;
  GlFont font;
  EXPECT_FALSE(font.Pack("/nonexistent/font.ttf"));
  EXPECT_TRUE(log.Contains("cannot read the font"));
  std::vector<UiVertex> out;
  font.Append(out, "Жук \xFF", 0, 0, 30, Vec4{1});
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(font.Width("Жук", 30), 0);
}

}  // namespace
