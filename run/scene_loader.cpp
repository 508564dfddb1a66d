/*
 * Starts one routine that loads the start menu and drives the bar.
 */
#include "run/scene_loader.h"

#include "core/engine.h"
#include "run/brx_load_level.h"

namespace Brixvale {

void Scene_Loader::OnStart() { StartRoutine(LoadSceneWithProgress(GetEngine(), "BRXStartMenu", Progress_Bar, barSeconds)); }

}  // namespace Brixvale
