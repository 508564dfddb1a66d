// BRXLoadLevel — on menu and pause/game-over buttons: a click, a short delay with time running,
// then a scene load, a restart, or the start menu. Also the background loader routine.
#pragma once

#include <string>

#include "core/behaviour.h"

class SceneObject;
class UiSlider;
struct AudioClip;

namespace Brixvale {

class BRXLoadLevel : public Behaviour {
 public:
  float loadDelay = 1;
  std::string urlName;
  std::string levelName;
  int levelID = 1;
  const AudioClip* soundLoad = nullptr;
  std::string soundSourceTag = "GameController";
  Ref<SceneObject> soundSource;
  Ref<UiSlider> Progress_Bar;
  std::string sceneName;

  void OnStart() override;
  void LoadLevel();
  void RestartLevel();
  void LoadURL();
  void LoadMenu();
  void SetSceneName(const std::string& name);
  void ExecuteLoadLevel();
  void ExecuteRestartLevel();
  void ExecuteLoadURL() {}
  Routine loadAsync(std::string name);
  float barSeconds = 0;  // how long the progress bar shows at least (scene data)
  BRX_NAMED_OPS(BRX_OP(BRXLoadLevel, LoadLevel), BRX_OP(BRXLoadLevel, RestartLevel), BRX_OP(BRXLoadLevel, LoadURL),
                BRX_OP(BRXLoadLevel, LoadMenu), BRX_OP(BRXLoadLevel, ExecuteLoadLevel),
                BRX_OP(BRXLoadLevel, ExecuteRestartLevel), BRX_OP(BRXLoadLevel, ExecuteLoadURL))

 private:
  void Press(const char* then);
};

// The background loader: drives a progress bar until the named scene takes over; with
// shownSeconds > 0 the new scene waits until the bar has been seen filling that long.
Routine LoadSceneWithProgress(Engine& engine, std::string name, Ref<UiSlider> bar, float shownSeconds = 0);

}  // namespace Brixvale
