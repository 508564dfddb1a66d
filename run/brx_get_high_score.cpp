/*
 * Reads the saved text once, at start, so a record stored later does not reach the label.
 */
#include "run/brx_get_high_score.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"
#include "progress/saved_keys.h"

namespace Brixvale {

void BRXGetHighScore::OnStart() {
  if (UiText* t = highScore.Get()) t->SetText(GetEngine().Prefs().GetString(SavedKeys::NewHighScore));
}

}  // namespace Brixvale
