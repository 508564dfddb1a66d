// The run scene: one drive down the endless street.
#pragma once

#include "scenes/scene_settings.h"

class Scene;

void BuildRunScene(Scene& scene, const SceneSettings& settings = {});
