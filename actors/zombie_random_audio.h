// ZombieRandomAudio — random idle groans on a repeating call while the actor is out, and hit sounds.
#pragma once

#include <vector>

#include "core/behaviour.h"

class AudioPlayer;
struct AudioClip;

class ZombieRandomAudio : public Behaviour {
 public:
  float repeatTime = 2;
  std::vector<const AudioClip*> idleClips;
  const AudioClip* idle = nullptr;
  std::vector<const AudioClip*> hitsClips;
  const AudioClip* hit = nullptr;
  Ref<AudioPlayer> source;

  void OnEnable() override { InvokeRepeating("PlayIdleAudio", 0.5f, repeatTime); }
  void OnStart() override { PlayIdleAudio(); }
  void OnDisable() override { CancelInvokes(); }
  void PlayIdleAudio();
  void PlayeOnHitAudio();
  BRX_NAMED_OPS(BRX_OP(ZombieRandomAudio, PlayIdleAudio), BRX_OP(ZombieRandomAudio, PlayeOnHitAudio))

 private:
  const AudioClip* PlayRandom(const std::vector<const AudioClip*>& clips);
};
