/*
 * Fills both texts from the run controller when the object is enabled; the distance is cut, not
 * rounded, so 129.9 shows as 129.
 */
#include "run/run_tally.h"

#include <cmath>

#include "core/ui_text.h"
#include "run/brx_game_controller.h"

namespace Brixvale {

void RunTally::OnEnable() {
  const BRXGameController* c = BRXGameController::instance.Get();
  if (!c) return;
  if (UiText* t = score.Get()) t->SetNumber(c->RunScore());
  if (UiText* t = distance.Get()) t->SetNumber(static_cast<long long>(std::trunc(c->totalDistanceTravelled)));
}

}  // namespace Brixvale
