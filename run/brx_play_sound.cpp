/*
 * Plays one start sound per activation: enabling plays it and sets a flag, which stops the start
 * step from repeating it until a disable clears it.
 */
#include "run/brx_play_sound.h"

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/scene_object.h"

namespace Brixvale {

void BRXPlaySound::OnEnable() {
  playedThisActivation_ = true;
  PlayStartSound();
}

// One sound per activation: on the first one the enable step has already played it.
void BRXPlaySound::OnStart() {
  if (!playedThisActivation_) PlayStartSound();
  playedThisActivation_ = true;
}

void BRXPlaySound::PlayStartSound() {
  // Random mode ignores playOnStart and the single clip, so an empty list stays silent.
  if (randomAudio) {
    if (!Clips.empty()) PlaySound(Clips[static_cast<std::size_t>(RunRng().Range(0, static_cast<int>(Clips.size())))]);
  } else if (playOnStart) {
    PlaySound(sound);
  }
}

void BRXPlaySound::PlaySound(const AudioClip* clip) {
  // A missing tag, clip, tagged object or player means no sound.
  if (soundSourceTag.empty() || !clip) return;
  SceneObject* source = GetEngine().FindWithTag(soundSourceTag);
  if (AudioPlayer* player = source ? source->Get<AudioPlayer>() : nullptr) player->PlayOneShot(*clip);
}

void BRXPlaySound::OpacityChange() {
  Log::Info("hty");
  isChanged = !isChanged;
}

}  // namespace Brixvale
