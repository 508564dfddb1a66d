/*
 * Converts between screen pixels and canvas units. Room is the screen less the reserved strips,
 * ScaleFactor follows from that room, and Size and Area divide pixels by it; nothing is cached, so
 * a resize shows at the next call.
 */
#include "core/canvas.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"

namespace {
// The bottom strip and the room above it, in pixels; strips taller than the screen leave a pixel.
struct Layout {
  float bottom;
  Vec2 room;
};
Layout Kept(const Engine& engine, bool keepsClear) {
  const Vec2 screen = engine.ScreenSize();
  if (!keepsClear) return {0, screen};
  const ScreenStrips s = engine.ReservedStrips();
  // The bottom strip is fitted first and the top one gets what is left: on a screen 100 pixels
  // high, strips of 80 and 40 become 80 and 19, leaving a room of 1.
  const float bottom = std::clamp(s.bottom, 0.0f, std::max(0.0f, screen.y - 1));
  const float top = std::clamp(s.top, 0.0f, std::max(0.0f, screen.y - 1 - bottom));
  return {bottom, {screen.x, screen.y - bottom - top}};
}
}  // namespace

bool Canvas::Portrait() const { return IsPortrait(GetEngine().ScreenSize()); }

float Canvas::ScaleFactor() const {
  const Vec2 room = Room();
  const bool tall = Portrait();
  const Vec2 reference = tall ? Vec2{referenceResolution.y, referenceResolution.x} : referenceResolution;
  if (reference.x <= 0 || reference.y <= 0 || room.x <= 0 || room.y <= 0) return 1;
  const float match = Maths::Clamp01(matchWidthOrHeight);
  const float lw = std::log2(room.x / reference.x);
  const float lh = std::log2(room.y / reference.y);
  // Blending logarithms lets opposite ratios cancel: double the width and half the height at match
  // 0.5 give 1, where a plain average would give 1.25.
  float scale = std::exp2(Maths::LerpUnclamped(lw, lh, tall ? 1 - match : match));
  const Vec2 least = tall && (portraitMinimumSize.x > 0 || portraitMinimumSize.y > 0) ? portraitMinimumSize : minimumSize;
  // The minimum can only lower the scale: a room 600 pixels wide that must hold 800 units caps it
  // at 0.75.
  if (least.x > 0) scale = std::min(scale, room.x / least.x);
  if (least.y > 0) scale = std::min(scale, room.y / least.y);
  return scale;
}

Vec2 Canvas::Size() const { return GetEngine().ScreenSize() / ScaleFactor(); }

Vec2 Canvas::Room() const { return Kept(GetEngine(), keepsClearOfStrips).room; }

UiBox Canvas::Area() const {
  const Layout kept = Kept(GetEngine(), keepsClearOfStrips);
  const float scale = ScaleFactor();
  const Vec2 min{0, kept.bottom / scale};
  return {min, min + kept.room / scale};
}

void Canvas::OnEnable() { GetEngine().RegisterCanvas(*this, true); }
void Canvas::OnDisable() { GetEngine().RegisterCanvas(*this, false); }
