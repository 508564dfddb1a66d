// Utf8 — reading UTF-8 text one code point at a time, safely whatever the bytes are.
//
// Text typed by a player or read from the store may hold any bytes. Every function here stays
// inside the view it is given and always moves on: an ill-formed part (a stray continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF, a sequence cut short) reads as one kInvalid,
// the maximal ill-formed subpart being consumed as Unicode recommends for U+FFFD substitution.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

inline constexpr char32_t kInvalid = 0x110000;      // what Next reads for an ill-formed part
inline constexpr char32_t kReplacement = 0xFFFD;    // what Repair writes in its place

char32_t Next(std::string_view text, std::size_t& at);  // the code point at text[at]; at moves past it (at < size)
bool Valid(std::string_view text);
std::size_t Count(std::string_view text);               // code points, an ill-formed part counting as one
std::size_t PrefixBytes(std::string_view text, std::size_t count);  // bytes of the first count code points
std::size_t LastStart(std::string_view text);           // where the last code point of valid text starts; 0 when empty
void Repair(std::string_view text, std::string& out);   // out := text with each ill-formed part as U+FFFD

}  // namespace Utf8
