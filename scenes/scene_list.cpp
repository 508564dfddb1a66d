#include "scenes/scene_list.h"

#include "core/engine.h"
#include "scenes/demo_scene.h"

void RegisterScenes(Engine& engine) { engine.RegisterScene(kDemoSceneName, BuildDemoScene); }

const char* FirstSceneName() { return kDemoSceneName; }
