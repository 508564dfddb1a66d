#include "menu/toggle_audio.h"

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"

namespace {
void Dim(UiImage* image, bool muted) {
  if (image) image->color.a = muted ? 0.5f : 1.0f;
}

void Mute(const Ref<SceneObject>& source, bool muted) {
  SceneObject* o = source.Get();
  if (AudioPlayer* a = o ? o->Get<AudioPlayer>() : nullptr) a->mute = muted;
}

// 0 is muted, any other stored value on; absent is on.
bool LoadMuted(const SavedPrefs& prefs, const SavedKey& key, const char* has, const char* otherwise) {
  if (!prefs.HasKey(key)) {
    Log::Info(otherwise);
    return false;
  }
  Log::Info(has);
  return prefs.GetInt(key) == 0;
}
}  // namespace

void ToggleAudio::OnCreate() {
  Engine& engine = GetEngine();
  musicSource = engine.FindWithTag(musicTag);
  gameSoundSource = engine.FindWithTag(soundTag);
  const SavedPrefs& prefs = engine.Prefs();
  isMusicMuted = LoadMuted(prefs, SavedKeys::musicSource, "has music key", "else music");
  isSoundMuted = LoadMuted(prefs, SavedKeys::soundSource, "has sound key", "else sound");
  Dim(soundImage.Get(), isSoundMuted);
  Dim(musicImage.Get(), isMusicMuted);
}

void ToggleAudio::OnFrame() {
  Mute(musicSource, isMusicMuted);
  Mute(gameSoundSource, isSoundMuted);
  if (inmenu) return;
  if (auto* c = Brixvale::BRXGameController::instance.Get()) {
    c->musicMuted = isMusicMuted;
    c->soundMuted = isSoundMuted;
  }
}

void ToggleAudio::ToggleMusicAudio(UiImage* _musicImage) {
  isMusicMuted = !isMusicMuted;
  GetEngine().Prefs().SetInt(SavedKeys::musicSource, isMusicMuted ? 0 : 1);
  Dim(_musicImage, isMusicMuted);
}

void ToggleAudio::ToggleSoundAudio(UiImage* _soundImage) {
  isSoundMuted = !isSoundMuted;
  GetEngine().Prefs().SetInt(SavedKeys::soundSource, isSoundMuted ? 0 : 1);
  Dim(_soundImage, isSoundMuted);
}
