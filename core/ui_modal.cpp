#include "core/ui_modal.h"

#include "core/engine.h"

// The event system asks each frame which modal shows: the engine keeps the enabled ones.
void UiModal::OnEnable() { GetEngine().RegisterModal(*this, true); }
void UiModal::OnDisable() { GetEngine().RegisterModal(*this, false); }
