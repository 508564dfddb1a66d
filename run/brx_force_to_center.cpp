/*
 * Overwrites x and y with 0 and keeps z.
 */
#include "run/brx_force_to_center.h"

#include "core/scene_object.h"

namespace Brixvale {

void BRXForceToCenter::OnStart() { Owner().SetPosition({0, 0, Owner().Position().z}); }

}  // namespace Brixvale
