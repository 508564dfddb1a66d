/*
 * Derives the canvas scale from the current screen size at each call, and joins or leaves the
 * engine's canvases as it is enabled or disabled.
 */
#include "core/canvas.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"

float Canvas::ScaleFactor() const {
  const Vec2 screen = GetEngine().ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms treats doubling and halving as equal steps: 2560x720 against 1280x720 at
  // 0.5 gives 1 and 0, so 2^0.5, about 1.41.
  float scale = std::exp2(Maths::LerpUnclamped(lw, lh, Maths::Clamp01(matchWidthOrHeight)));
  if (minimumSize.x > 0) scale = std::min(scale, screen.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, screen.y / minimumSize.y);
  return scale;
}

Vec2 Canvas::Size() const { return GetEngine().ScreenSize() / ScaleFactor(); }

void Canvas::OnEnable() { GetEngine().RegisterCanvas(*this, true); }
void Canvas::OnDisable() { GetEngine().RegisterCanvas(*this, false); }
