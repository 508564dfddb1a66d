/*
 * Stores the new flag before telling the engine, and only on a change.
 */
#include "core/component.h"

#include "core/engine.h"
#include "core/scene_object.h"

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GetEngine().OnEnabledChanged(*this);
}
