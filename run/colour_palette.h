// ColourPalette — the colours the run tells things apart by: the bars, the pickups, the combat
// controls and the warnings, in the standard look or in the colour-safe one (the Okabe–Ito
// colours, apart for protanopia, deuteranopia and tritanopia). Colour is never the only sign:
// each of these also carries its own shape, icon or words.
#pragma once

#include "core/maths.h"


class ColourPalette {
 public:
  enum class Role {
    HealthBar, FuelBar, HeatBar, AmmoReadout,                // the HUD's gauges
    HealthPickup, FuelPickup, AmmoPickup, ScorePickup,       // the glow and beam of each pickup
    Fire, Launcher, Launch, Shock,                           // the combat controls
    Warning, DamageFlash,                                    // the HUD's warnings, the hurt screen edges
    Count
  };
  // The colour of role (alpha 1) in the standard or the colour-safe palette.
  static Vec4 Of(Role role, bool colourSafe);
};
