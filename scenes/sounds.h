// Every sound the game plays, by name. The audio backend generates their samples at start-up.
#pragma once

#include "core/audio_clip.h"

namespace sounds {
inline const AudioClip kTireScreech{"TireScreech", 0.45f};
inline const AudioClip kEdgeHit{"EdgeHit", 0.3f};
inline const AudioClip kGameOver{"GameOver", 1.6f};
inline const AudioClip kButtonClick{"ButtonClick", 0.08f};
inline const AudioClip kZombieHit{"ZombieHit", 0.25f};
inline const AudioClip kZombieDeath{"ZombieDeath", 0.6f};
inline const AudioClip kCrash{"Crash", 0.5f};
inline const AudioClip kPickup{"Pickup", 0.3f};
inline const AudioClip kGroan1{"Groan1", 0.9f};
inline const AudioClip kGroan2{"Groan2", 1.1f};
inline const AudioClip kGroan3{"Groan3", 0.8f};
inline const AudioClip kExplosion{"Explosion", 0.9f};
inline const AudioClip kReadyGo{"ReadyGo", 0.5f};
inline const AudioClip kMusic{"Music", 16.0f};
inline const AudioClip kGunShot{"GunShot", 0.12f};
inline const AudioClip kHeavyShot{"HeavyShot", 0.2f};
inline const AudioClip kMissileLaunch{"MissileLaunch", 0.7f};
inline const AudioClip kShock{"Shock", 0.8f};
inline const AudioClip kPurchase{"Purchase", 0.6f};
inline const AudioClip kMenuMusic{"MenuMusic", 16.0f};
inline const AudioClip kSpinTick{"SpinTick", 0.05f};
inline const AudioClip kSpinWin{"SpinWin", 1.1f};
inline const AudioClip kDailyReward{"DailyReward", 0.9f};

// Every clip above, for the audio backend to prepare at start-up.
inline const AudioClip* const kAll[] = {&kTireScreech, &kEdgeHit, &kGameOver, &kButtonClick, &kZombieHit,
                                        &kZombieDeath, &kCrash,     &kPickup,   &kGroan1,      &kGroan2,
                                        &kGroan3,      &kExplosion, &kReadyGo,  &kMusic,
                                        &kGunShot,     &kHeavyShot, &kMissileLaunch, &kShock,
                                        &kPurchase,    &kMenuMusic, &kSpinTick, &kSpinWin, &kDailyReward};
}  // namespace sounds
