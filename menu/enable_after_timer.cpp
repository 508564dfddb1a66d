/*
 * Enables the referenced behaviour, and does nothing while that reference is empty.
 */
#include "menu/enable_after_timer.h"

void EnableAfterTimer::Enable() {
  if (Behaviour* b = toEnable.Get()) b->SetEnabled(true);
}
