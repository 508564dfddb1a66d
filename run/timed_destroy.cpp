/*
 * Schedules the owner's destruction once, at start; changing seconds afterwards has no effect.
 */
#include "run/timed_destroy.h"

#include "core/engine.h"

namespace Brixvale {

void TimedDestroy::OnStart() { GetEngine().Destroy(Owner(), seconds); }

}  // namespace Brixvale
