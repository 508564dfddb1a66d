// PictureBook — the game's pictures (avatars, icons, the prize wheel, the tutorial pages), painted
// in code at start-up: the game ships no image files. Each picture is a square of RGBA pixels,
// found by the name a UiImage carries.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/maths.h"

class PictureBook {
 public:
  static constexpr int kSize = 128;  // pixels along each side

  // Every name this book paints.
  static std::span<const std::string_view> Names();
  // The picture called name, kSize × kSize RGBA rows from the top; empty when the name is unknown.
  static std::vector<std::uint8_t> Paint(std::string_view name);
};
