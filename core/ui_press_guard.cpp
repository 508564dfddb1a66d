/*
 * Compares unscaled time with the moment OnEnable noted, so enabling again restarts the wait.
 */
#include "core/ui_press_guard.h"

#include "core/engine.h"

bool UiPressGuard::Guarding() const { return IsActiveAndEnabled() && GetEngine().Time().unscaledTime < shownAt_ + seconds; }

void UiPressGuard::OnEnable() { shownAt_ = GetEngine().Time().unscaledTime; }
