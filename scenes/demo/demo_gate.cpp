/*
 * Counts begins and ends separately, once per collider, and logs the name of the collider's owner
 * with the time.
 */
#include "scenes/demo/demo_gate.h"

#include "core/collider.h"
#include "core/log.h"
#include "core/scene_object.h"

void DemoGate::OnTriggerBegin(Collider& other) {
  ++entered;
  Log::Info("gate: '", other.Owner().Name(), "' entered at t=", Time().time);
}

void DemoGate::OnTriggerEnd(Collider& other) {
  ++exited;
  Log::Info("gate: '", other.Owner().Name(), "' left at t=", Time().time);
}
