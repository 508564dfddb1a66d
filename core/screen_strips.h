// ScreenStrips — bands along the bottom and top edges of the screen (pixels) that something drawn
// over every canvas keeps for itself, as an advert banner does: the canvases lay out in the rest.
#pragma once

struct ScreenStrips {
  float bottom = 0, top = 0;
  bool operator==(const ScreenStrips&) const = default;
};
