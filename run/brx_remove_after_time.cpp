/*
 * Switches the owner off when the timer fires, unless it is already inactive.
 */
#include "run/brx_remove_after_time.h"

#include "core/scene_object.h"

namespace Brixvale {

void BRXRemoveAfterTime::DeactivateSelf() {
  if (Owner().ActiveInHierarchy()) Owner().SetActive(false);
}

}  // namespace Brixvale
