/*
 * Loads the two mute settings, applies them and stores them again when the player toggles one. The
 * two flags drive it all: OnCreate fills them, the toggle methods flip them, and OnFrame passes
 * them on each frame to the engine's switches, the tagged sources and, outside the menu, the run
 * controller.
 */
#include "menu/toggle_audio.h"

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"

namespace {
void Dim(UiImage* image, bool muted) {
  if (image) image->color.a = muted ? 0.5f : 1.0f;
}

// Does nothing when the source is gone or carries no AudioPlayer, so a scene may lack either one.
void Mute(const Ref<SceneObject>& source, bool muted) {
  SceneObject* o = source.Get();
  if (AudioPlayer* a = o ? o->Get<AudioPlayer>() : nullptr) a->mute = muted;
}

void SayStored(const SavedPrefs& prefs, const SavedKey& key, const char* has, const char* otherwise) {
  Log::Info(prefs.HasKey(key) ? has : otherwise);
}
}  // namespace

// The engine's switches silence every source of the scene, the untagged ones too.
void ToggleAudio::SetEngineSwitches() const { GetEngine().Audio().Set(!isSoundMuted, !isMusicMuted); }

void ToggleAudio::OnCreate() {
  Engine& engine = GetEngine();
  musicSource = engine.FindWithTag(musicTag);
  gameSoundSource = engine.FindWithTag(soundTag);
  const SavedPrefs& prefs = engine.Prefs();
  SayStored(prefs, SavedKeys::musicSource, "has music key", "else music");
  SayStored(prefs, SavedKeys::soundSource, "has sound key", "else sound");
  // The settings say on while the flags say muted, hence the negation here and the 0 stored for a
  // muted flag.
  isMusicMuted = !PlayerSettings::MusicOn(prefs);
  isSoundMuted = !PlayerSettings::SoundOn(prefs);
  SetEngineSwitches();
  Dim(soundImage.Get(), isSoundMuted);
  Dim(musicImage.Get(), isMusicMuted);
}

void ToggleAudio::OnFrame() {
  SetEngineSwitches();
  Mute(musicSource, isMusicMuted);
  Mute(gameSoundSource, isSoundMuted);
  if (inmenu) return;
  if (auto* c = Brixvale::BRXGameController::instance.Get()) {
    c->musicMuted = isMusicMuted;
    c->soundMuted = isSoundMuted;
  }
}

// Dims the image the caller passes, not musicImage. The engine's switch changes at once; the
// tagged source follows at the next OnFrame.
void ToggleAudio::ToggleMusicAudio(UiImage* _musicImage) {
  isMusicMuted = !isMusicMuted;
  GetEngine().Prefs().SetInt(SavedKeys::musicSource, isMusicMuted ? 0 : 1);
  SetEngineSwitches();
  Dim(_musicImage, isMusicMuted);
}

void ToggleAudio::ToggleSoundAudio(UiImage* _soundImage) {
  isSoundMuted = !isSoundMuted;
  GetEngine().Prefs().SetInt(SavedKeys::soundSource, isSoundMuted ? 0 : 1);
  SetEngineSwitches();
  Dim(_soundImage, isSoundMuted);
}
