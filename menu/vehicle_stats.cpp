/*
 * Fills the panel's bars and numbers from the player each time it is enabled, matching stats to
 * values by position.
 */
#include "menu/vehicle_stats.h"

#include <cmath>

#include "core/ui_image.h"
#include "core/ui_text.h"
#include "run/brx_player.h"

void VehicleStats::OnEnable() {
  const Brixvale::BRXPlayer* p = player.Get();
  if (!p) return;
  const float values[] = {p->health, p->fuel, p->speed, p->turnRange};
  for (std::size_t i = 0; i < stats.size() && i < std::size(values); ++i) {
    // 120 against a top of 200 fills 0.6; a top of 0 gives an empty bar instead of dividing by
    // zero.
    if (UiImage* bar = stats[i].bar.Get()) bar->SetFillAmount(stats[i].top > 0 ? values[i] / stats[i].top : 0);
    if (UiText* label = stats[i].value.Get()) label->SetNumber(std::lround(values[i]));
  }
}
