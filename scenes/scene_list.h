// The build: every scene of the game, registered in build order.
#pragma once

#include "scenes/scene_settings.h"

class Engine;

void RegisterScenes(Engine& engine, const SceneSettings& settings = {});
const char* FirstSceneName();  // the scene the executable starts in
