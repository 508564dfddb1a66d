/*
 * Fills the label from the controller's record on each enable; with no controller the line is
 * blank.
 */
#include "run/end_cause_label.h"

#include "core/ui_text.h"
#include "run/brx_game_controller.h"

namespace Brixvale {

void EndCauseLabel::OnEnable() {
  UiText* text = label.Get();
  if (!text) return;
  const BRXGameController* c = BRXGameController::instance.Get();
  text->SetText(c ? EndCauseWords(c->Record().Cause()) : "");
}

}  // namespace Brixvale
