/*
 * Moves the event system's selection to the button on each enable; if either is missing, the
 * selection stays as it was.
 */
#include "run/brx_select_button.h"

#include "core/engine.h"
#include "core/event_system.h"

namespace Brixvale {

void BRXSelectButton::OnEnable() {
  SceneObject* button = selectedButton.Get();
  EventSystem* events = GetEngine().Events();
  if (button && events) events->SetSelected(button);
}

}  // namespace Brixvale
