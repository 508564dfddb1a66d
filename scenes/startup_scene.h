// The start-up scene: the title splash from the very first frame, and the services hub, which
// starts the outside services handed in the settings and moves the game on to the boot scene.
#pragma once

#include "scenes/scene_settings.h"

class Scene;

inline constexpr const char* kStartupSceneName = "BRXStartup";
void BuildStartupScene(Scene& scene, const SceneSettings& settings = {});
