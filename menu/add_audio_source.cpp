/*
 * Sets the mute flag of its object's audio player, from the saved setting at start and enable,
 * then each frame from the run's controller.
 */
#include "menu/add_audio_source.h"

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"

void AddAudioSource::OnCreate() { source_ = Get<AudioPlayer>(); }

void AddAudioSource::FollowVolume() {
  if (AudioPlayer* a = source_.Get()) a->mute = GetEngine().Prefs().GetInt(SavedKeys::SoundVolume, 1) <= 0;
}

void AddAudioSource::OnFrame() {
  AudioPlayer* a = source_.Get();
  const auto* c = Brixvale::BRXGameController::instance.Get();
  // With no controller, the mute set from the saved setting stands.
  if (!a || !c) return;
  a->mute = c->soundMuted || (quietWhileStopped && (c->isGameOver || c->isPaused));
}
