/*
 * Formats a number without streams or locale.
 */
#include "core/ui_text.h"

#include <charconv>

void UiText::SetNumber(long long value) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  text.assign(buf, r.ptr);
}
