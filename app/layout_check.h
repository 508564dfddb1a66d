// LayoutCheck — `brixvale --check-layout WxH`: builds every screen and page of the game headless at
// that window size, at each of the settings' text sizes, and prints one line per problem: two
// controls overlapping, a control under a banner or off screen, a text that does not fit its box by
// the font's own measure, a text drawn smaller than kLeastTextPixels. Its last line is
// "LAYOUT screens=N problems=P"; the exit code is 0 only when P is 0.
#pragma once

#include <string>
#include <vector>

#include "core/maths.h"

class Engine;
class GlFont;

class LayoutCheck {
 public:
  static constexpr float kLeastTextPixels = 12;
  static int Run(Vec2 screen);
  // What the engine shows now, as the check sees it: one line per problem, each led by where.
  static std::vector<std::string> Problems(const Engine& engine, const GlFont& font, const std::string& where);
};
