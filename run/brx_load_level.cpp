#include "run/brx_load_level.h"

#include <algorithm>

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "core/ui_slider.h"

namespace Brixvale {

Routine LoadSceneWithProgress(Engine& engine, std::string name, Ref<UiSlider> bar, float shownSeconds) {
  auto load = engine.LoadSceneAsync(name);
  // The street builds in a frame or two: the bar shows at least shownSeconds (real time, since a
  // paused game may be loading), following the load but never ahead of that time.
  load->allowSceneActivation = shownSeconds <= 0;
  const double start = engine.Time().unscaledTime;
  while (!load->IsDone()) {
    const float elapsed = static_cast<float>(engine.Time().unscaledTime - start);
    const float shown = shownSeconds > 0 ? std::min(load->progress / 0.9f, elapsed / shownSeconds) : load->progress;
    if (UiSlider* s = bar.Get()) s->SetValue(Maths::Clamp01(shown));
    if (shown >= 1) load->allowSceneActivation = true;
    co_await NextFrame();
  }
}

void BRXLoadLevel::OnStart() {
  if (!soundSource)
    if (SceneObject* s = GetEngine().FindWithTag(soundSourceTag)) soundSource = s;
}

void BRXLoadLevel::Press(const char* then) {
  GetEngine().SetTimeScale(1);
  SceneObject* s = soundSource.Get();
  if (AudioPlayer* player = s ? s->Get<AudioPlayer>() : nullptr; player && soundLoad) player->PlayOneShot(*soundLoad);
  Invoke(then, loadDelay);
}

void BRXLoadLevel::LoadLevel() {
  // Unpausing for a load that cannot happen would leave a paused screen over a running game.
  if (!GetEngine().HasScene(sceneName)) {
    Log::Error("scene '", sceneName, "' is not in the build; the button leaves the game as it is");
    return;
  }
  Press("ExecuteLoadLevel");
}
void BRXLoadLevel::RestartLevel() { Press("ExecuteRestartLevel"); }
void BRXLoadLevel::LoadURL() { Press("ExecuteLoadURL"); }

void BRXLoadLevel::ExecuteLoadLevel() { StartRoutine(loadAsync(sceneName)); }
void BRXLoadLevel::ExecuteRestartLevel() { GetEngine().LoadScene(GetEngine().ActiveSceneName()); }

Routine BRXLoadLevel::loadAsync(std::string name) {
  return LoadSceneWithProgress(GetEngine(), std::move(name), Progress_Bar, barSeconds);
}

void BRXLoadLevel::SetSceneName(const std::string& name) {
  if (GetEngine().HasScene(name)) GetEngine().SetTimeScale(1);
  GetEngine().LoadScene(name);
}
void BRXLoadLevel::LoadMenu() {
  if (GetEngine().SceneCount() > 2) GetEngine().SetTimeScale(1);
  GetEngine().LoadScene(2);
}

}  // namespace Brixvale
