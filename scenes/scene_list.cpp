#include "scenes/scene_list.h"

#include "core/engine.h"
#include "scenes/demo_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/run_scene.h"
#include "scenes/test_yard_scene.h"

// Build order. Until the menus exist the game starts in the run.
void RegisterScenes(Engine& engine) {
  engine.RegisterScene(run_tuning::kSceneName, BuildRunScene);
  engine.RegisterScene(kDemoSceneName, BuildDemoScene);
  engine.RegisterScene(kTestYardSceneName, BuildTestYardScene);
}

const char* FirstSceneName() { return run_tuning::kSceneName; }
