/*
 * Counts each pulse and passes it to the media backend, unless switched off.
 */
#include "core/haptics.h"

#include "core/engine.h"
#include "core/media_backend.h"

void Haptics::SoftPulse() {
  if (!active_) return;
  ++pulses_;
  engine_.Media().HapticPulse();
}
