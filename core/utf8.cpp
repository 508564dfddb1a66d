/*
 * Decodes and checks UTF-8 through one function, Next. Valid, Count, PrefixBytes and Repair are
 * loops over it, so they agree on where an ill-formed part begins and ends, and they finish
 * because Next moves forward by at least one byte. LastStart alone walks backwards, and it relies
 * on the text being valid.
 */
#include "core/utf8.h"

namespace {
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

namespace Utf8 {

char32_t Next(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int length;
  char32_t value;
  // The second byte's range is narrower after some leads: that is what rules out overlong forms,
  // surrogates and values past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 are left out, as they could only start overlong forms. For C3 A9 the lead gives
  // 3, and (3 << 6) | 0x29 is 0xE9, the letter é.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++at;
    return kInvalid;
  }
  std::size_t i = at + 1;
  for (int k = 1; k < length; ++k, ++i) {
    if (i >= text.size()) {
      at = i;
      return kInvalid;
    }
    const unsigned char c = byte(i);
    if (k == 1 ? (c < low || c > high) : !Continuation(c)) {
      // E2 82 41 thus reads as one kInvalid and then 'A', while ED A0 80 reads as three, because
      // A0 is already refused as second byte and cannot start a sequence itself.
      at = i;  // the offending byte starts the next read
      return kInvalid;
    }
    value = (value << 6) | (c & 0x3F);
  }
  at = i;
  return value;
}

bool Valid(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (Next(text, at) == kInvalid) return false;
  return true;
}

std::size_t Count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); ++n) Next(text, at);
  return n;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) Next(text, at);
  return at;
}

std::size_t LastStart(std::string_view text) {
  if (text.empty()) return 0;
  // A sequence has at most four bytes, so the search steps back three at most.
  std::size_t at = text.size() - 1;
  while (at > 0 && text.size() - at < 4 && Continuation(static_cast<unsigned char>(text[at]))) --at;
  return at;
}

void Repair(std::string_view text, std::string& out) {
  // Cleared before text is read, so text must not be a view of out.
  out.clear();
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    if (Next(text, at) == kInvalid)
      out.append("\xEF\xBF\xBD");
    else
      out.append(text.substr(from, at - from));
  }
}

}  // namespace Utf8
