// The text atlas and layout, without a GL context: which characters have glyphs, how any bytes are
// read, that measuring agrees with drawing, and that a label stays inside its box.
#include "tests/test_support.h"
#include "core/utf8.h"
#include "platform/gl/gl_font.h"

namespace {

// Packs one real font into an atlas on the CPU and compares the vertices GlFont emits with its own
// measurements. Every drawn glyph is a quad of six vertices, and the texture coordinate of its
// first vertex identifies the glyph, which is how the tests spot the placeholder and the ellipsis.
// Append lays text out freely, Width and Fit must agree with it, and AppendLabel must keep it
// inside a box under each overflow mode. The suite shares the packed font; the last test uses its
// own, which fails to load.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public ::testing::Test {
 protected:
  // Packs once for the whole suite, because the tests only lay out and measure with the font and
  // do not change it.
  static void SetUpTestSuite() {
    font = new GlFont;
    ASSERT_TRUE(font->Pack(kDejaVu));
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  static std::vector<UiVertex> Quads(std::string_view text, float pixels = 48) {
    std::vector<UiVertex> out;
    font->Append(out, text, 0, 0, pixels, Vec4{1});
    return out;
  }
  // Coverage summed over the atlas under a quad's texture window.
  static long Ink(const UiVertex* quad) {
    const auto& atlas = font->Atlas();
    // Vertices 0 and 2 are opposite corners of the quad, so their coordinates scaled by the atlas
    // size bound the glyph's texels.
    const int x0 = static_cast<int>(quad[0].uv.x * GlFont::kAtlasW), y0 = static_cast<int>(quad[0].uv.y * GlFont::kAtlasH);
    const int x1 = static_cast<int>(quad[2].uv.x * GlFont::kAtlasW), y1 = static_cast<int>(quad[2].uv.y * GlFont::kAtlasH);
    long sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += atlas[static_cast<std::size_t>(y * GlFont::kAtlasW + x)];
    return sum;
  }
  // Needs a character that draws something: for a blank there is no quad, and at(0) throws.
  static Vec2 Uv(std::string_view character) { return Quads(character).at(0).uv; }

  static inline GlFont* font = nullptr;
};

TEST_F(FontTest, LatinGreekAndCyrillicHaveGlyphsOthersDrawThePlaceholder) {
  struct Case {
    const char* name;
    const char* text;
    char32_t code;
    bool own;  // a glyph of its own, else the placeholder
  };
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
    // As much ink as twenty fully covered texels, so a glyph that got a window in the atlas but
    // was never drawn fails.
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
  // Each byte that fits no well-formed sequence stands for itself: the three bytes of the encoded
  // surrogate give three placeholders, not one. The overlong literal is split because a hex escape
  // would take the b as another digit, and the nul case passes its length because a plain literal
  // would end at the nul.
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
    // Steps by six to look at the first vertex of each quad; every match adds one.
    for (std::size_t i = 0; i < q.size(); i += 6) seen += q[i].uv == placeholder;
    EXPECT_EQ(seen, c.placeholders) << c.name;
    // Equal widths show that control characters add no advance at all: the tab, newline and DEL
    // around a and b leave the width of ab.
    EXPECT_FLOAT_EQ(font->Width(c.bytes, 30), font->Width(c.sameWidthAs, 30)) << c.name;
  }
}

TEST_F(FontTest, WidthAndFitAgreeWithTheDrawing) {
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
  // The ink of the last glyph need not end where its advance ends, so the right edge may lie 2
  // pixels beyond the measured width or up to 20 short of it.
  EXPECT_LE(right, 10 + font->Width(a + b, 30) + 2);
  EXPECT_GT(right, 10 + font->Width(a + b, 30) - 20);

  const std::string text = a + b;
  // With no room at all even the first letter is too wide, so the prefix has to be empty.
  for (float room : {0.0f, 25.0f, 90.0f, 140.0f, 1000.0f}) {
    const std::size_t bytes = font->Fit(text, 30, room);
    const std::string_view prefix = std::string_view(text).substr(0, bytes);
    EXPECT_LE(font->Width(prefix, 30), room) << room;
    if (bytes < text.size()) {
      std::size_t next = bytes;
      // Moves next past one more code point or stray byte. That slightly longer prefix must
      // overflow the room, which proves Fit did not stop early.
      Utf8::Next(text, next);
      EXPECT_GT(font->Width(std::string_view(text).substr(0, next), 30), room) << room << ": the longest prefix";
      // A cut inside a multi-byte character would make the prefix invalid. The lone 0xFF is a step
      // of its own, so a prefix may end right after it.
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
  // The shrunk Cyrillic has 180 letters yet may give at most 40 quads, so shrinking has to stop at
  // some size and the rest be cut.
  const Case cases[] = {
      {"200-character ID, centred", longId, A::Center, O::Clip},
      {"200-character ID, right", longId, A::Right, O::Clip},
      {"blanks only", blanks, A::Center, O::Clip},
      {"long Cyrillic, shrunk", cyrillic, A::Center, O::Shrink},
      {"long Cyrillic, ellipsis", cyrillic, A::Left, O::Ellipsis},
      {"broken bytes", std::string(300, '\xC3'), A::Center, O::Ellipsis},
      {"tall accents in a flat box", "ÉÅŸ ЙЁ", A::Center, O::Clip},
  };
  // The box is 300 wide but only 30 high for text of 40 pixels, so clipping is tested at top and
  // bottom as well as at the sides.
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
    EXPECT_LE(out.size(), 6u * 40) << c.name << ": what is past the edge is not laid out";
    // Blanks have room but no quads, so for them an empty result is right; any other text must
    // leave something visible.
    if (c.text != blanks) {
      EXPECT_FALSE(out.empty()) << c.name;
    }
  }
}

TEST_F(FontTest, OverflowShrinksOrEndsWithAnEllipsisAndShortTextKeepsItsAlignment) {
  const Vec2 min{0, 0}, max{200, 60};
  const std::string name = "Александра Ωμέγα";  // wider than 200 at 40 pixels, narrower at 20
  // These two conditions make the cases below meaningful: the name overflows at full size, yet
  // fits at half size, so shrinking can show all of it.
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
  // The last six vertices are the final quad, which has to be the ellipsis glyph.
  EXPECT_EQ(dotted[dotted.size() - 6].uv, Uv("…"));
  EXPECT_LT(dotted.size(), Quads(name).size());
  const auto clipped = label(UiText::Overflow::Clip, UiText::Align::Right);
  // Right alignment of a text wider than the box would start it left of x 0. Instead it has to
  // start where an unaligned drawing from 0 does.
  EXPECT_NEAR(clipped[0].position.x, Quads(name)[0].position.x, 1e-3f) << "an overflowing text starts at the left edge";

  // Text that fits is untouched by the overflow mode and keeps its alignment.
  for (UiText::Overflow o : {UiText::Overflow::Clip, UiText::Overflow::Shrink, UiText::Overflow::Ellipsis}) {
    const auto right = label(o, UiText::Align::Right, "Ира");
    float maxX = 0;
    for (const UiVertex& v : right) maxX = std::max(maxX, v.position.x);
    // The last letter's ink ends near the box's right edge, within 4 pixels for its side bearing;
    // three letters make 18 vertices.
    EXPECT_NEAR(maxX, 200, 4);
    EXPECT_EQ(right.size(), 18u);
  }
}

TEST(FontLoadTest, AMissingFontLogsAndDrawsNothing) {
  Log::Capture log;
  GlFont font;
  EXPECT_FALSE(font.Pack("/nonexistent/font.ttf"));
  EXPECT_TRUE(log.Contains("cannot read the font"));
  std::vector<UiVertex> out;
  // An unpacked font must still accept text, broken bytes included, and answer with no quads and
  // zero width.
  font.Append(out, "Жук \xFF", 0, 0, 30, Vec4{1});
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(font.Width("Жук", 30), 0);
}

}  // namespace
