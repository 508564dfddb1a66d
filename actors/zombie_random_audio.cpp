/*
 * Plays a random clip through the source, if there is one, and remembers the pick per kind; an
 * empty list sets that field to null and draws no number.
 */
#include "actors/zombie_random_audio.h"

#include "core/audio_player.h"
#include "core/random.h"

const AudioClip* ZombieRandomAudio::PlayRandom(const std::vector<const AudioClip*>& clips) {
  if (clips.empty()) return nullptr;
  const AudioClip* clip = clips[static_cast<std::size_t>(RunRng().Range(0, static_cast<int>(clips.size())))];
  if (AudioPlayer* s = source.Get()) {
    s->clip = clip;
    s->Play();
  }
  return clip;
}

void ZombieRandomAudio::PlayIdleAudio() { idle = PlayRandom(idleClips); }
void ZombieRandomAudio::PlayeOnHitAudio() { hit = PlayRandom(hitsClips); }
