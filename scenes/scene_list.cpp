#include "scenes/scene_list.h"

#include "core/engine.h"
#include "core/run_tape.h"
#include "scenes/boot_scene.h"
#include "scenes/demo_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/run_scene.h"
#include "scenes/startup_scene.h"
#include "scenes/test_yard_scene.h"

// Build order: the start-up scene moves on to the boot scene, which loads the start menu; the
// menu's load button reaches it as build position 2.
void RegisterScenes(Engine& engine, const SceneSettings& settings) {
  engine.Tape().SetRules(run_tuning::kRulesVersion);
  engine.RegisterScene(kStartupSceneName, [settings](Scene& scene) { BuildStartupScene(scene, settings); });
  engine.RegisterScene(kBootSceneName, BuildBootScene);
  engine.RegisterScene(kMenuSceneName, [settings](Scene& scene) { BuildMenuScene(scene, settings); });
  engine.RegisterScene(run_tuning::kSceneName, [settings](Scene& scene) { BuildRunScene(scene, settings); });
  engine.RegisterScene(kDemoSceneName, BuildDemoScene);
  engine.RegisterScene(kTestYardSceneName, BuildTestYardScene);
}

const char* FirstSceneName() { return kStartupSceneName; }
