// UTF-8 reading: well-formed text decodes to its code points; every kind of ill-formed byte reads
// as one invalid part and never past the end.
#include "tests/test_support.h"
#include "core/utf8.h"

namespace {

// Decodes a byte string one code point at a time and checks at each step that the reader moved
// forward and stayed within the text; a reader that stood still would loop forever. The table test
// compares the result with expected code points and holds validation, counting and repair to the
// same answer. The last test checks cutting text at code point boundaries.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t before = at;
    out.push_back(Utf8::Next(s, at));
    EXPECT_GT(at, before);
    EXPECT_LE(at, s.size());
  }
  return out;
}

constexpr char32_t X = Utf8::kInvalid;

TEST(Utf8Test, DecodesCodePointsAndMarksEachIllFormedPart) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string points;
  };
  // A cut-off but so far valid sequence is one part: F0 9F 9A at the end gives one X. In E0 80 AF,
  // 80 may not follow E0, so each byte stands alone. Split literals keep a following letter out of
  // the hex escape.
  const Case cases[] = {
      {"ASCII", "Ace 7", U"Ace 7"},
      {"Latin, Greek, Cyrillic", "Zoë Ωμέγα Жук", U"Zoë Ωμέγα Жук"},
      {"three and four bytes", "\xE2\x80\xA6\xF0\x9F\x9A\x97", {0x2026, 0x1F697}},
      {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"lone continuation bytes", "a\x80\xBF" "b", {'a', X, X, 'b'}},
      {"overlong slash", "\xC0\xAF", {X, X}},
      {"overlong three-byte form", "\xE0\x80\xAF", {X, X, X}},
      {"surrogate half", "\xED\xA0\x80", {X, X, X}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {X, X, X, X}},
      {"bytes that never occur", "\xFE\xFF", {X, X}},
      {"sequence cut by another character", "\xE2\x80" "A", {X, 'A'}},
      {"sequence cut by the end", "ok\xF0\x9F\x9A", {'o', 'k', X}},
      {"a nul byte is a character", std::string("a\0b", 3), {'a', 0, 'b'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.points) << c.name;
    const bool wellFormed = c.points.find(X) == std::u32string::npos;
    EXPECT_EQ(Utf8::Valid(c.bytes), wellFormed) << c.name;
    EXPECT_EQ(Utf8::Count(c.bytes), c.points.size()) << c.name;
    std::string repaired;
    Utf8::Repair(c.bytes, repaired);
    EXPECT_TRUE(Utf8::Valid(repaired)) << c.name;
    // Repair swaps each invalid part for one code point, so the count stays the same.
    EXPECT_EQ(Utf8::Count(repaired), c.points.size()) << c.name;
    if (wellFormed) {
      EXPECT_EQ(repaired, c.bytes) << c.name;
    }
  }
}

TEST(Utf8Test, PrefixesAndLastStartFallOnCodePointBoundaries) {
  const std::string_view s = "Zé€🚗";  // 1, 2, 3 and 4 bytes
  // Running totals of the byte lengths; asking for five code points of four gives all 10 bytes.
  const std::size_t prefix[] = {0, 1, 3, 6, 10, 10};
  for (std::size_t n = 0; n < std::size(prefix); ++n) EXPECT_EQ(Utf8::PrefixBytes(s, n), prefix[n]) << n;
  std::string text(s);
  // Each round cuts off the last code point: 10 bytes become 6, 3, 1, then 0.
  for (std::size_t end : {6u, 3u, 1u, 0u}) {
    text.resize(Utf8::LastStart(text));
    EXPECT_EQ(text.size(), end);
  }
  EXPECT_EQ(Utf8::LastStart(""), 0u);
}

}  // namespace
