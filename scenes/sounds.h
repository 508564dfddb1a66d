// Every sound the game plays, by name, and the mix: the audio backend generates their samples at
// start-up, every clip at one common loudness, then moved by its level in dB. Hits and crashes sit
// at the front, signals a little behind them, the music under the effects (its source plays it
// quieter still), groans well back: a horde groans together.
#pragma once

#include "core/audio_clip.h"

namespace sounds {
// [SECTION] the street
inline const AudioClip kTireScreech{"TireScreech", 0.45f, -8};
inline const AudioClip kEdgeHit{"EdgeHit", 0.3f, -2};
inline const AudioClip kZombieHit{"ZombieHit", 0.25f, -2};
inline const AudioClip kZombieDeath{"ZombieDeath", 0.6f, -4};
inline const AudioClip kCrash{"Crash", 0.5f, 0};
inline const AudioClip kExplosion{"Explosion", 0.9f, 0};
inline const AudioClip kVehicleDeath{"VehicleDeath", 1.4f, 0};
inline const AudioClip kPickup{"Pickup", 0.3f, -6};
inline const AudioClip kGroan1{"Groan1", 0.9f, -16};
inline const AudioClip kGroan2{"Groan2", 1.1f, -16};
inline const AudioClip kGroan3{"Groan3", 0.8f, -16};
// [SECTION] weapons
inline const AudioClip kGunShot{"GunShot", 0.12f, -6};
inline const AudioClip kHeavyShot{"HeavyShot", 0.2f, -4};
inline const AudioClip kMissileLaunch{"MissileLaunch", 0.7f, -3};
inline const AudioClip kLauncherEquip{"LauncherEquip", 0.35f, -6};
inline const AudioClip kShock{"Shock", 0.8f, -3};
// [SECTION] signals of the run
inline const AudioClip kReadyGo{"ReadyGo", 0.5f, -6};
inline const AudioClip kGameOver{"GameOver", 1.6f, -4};
inline const AudioClip kPause{"Pause", 0.25f, -8};
inline const AudioClip kResume{"Resume", 0.25f, -8};
inline const AudioClip kCountdownTick{"CountdownTick", 0.15f, -8};
inline const AudioClip kCoins{"Coins", 0.7f, -5};
// [SECTION] menus
inline const AudioClip kButtonClick{"ButtonClick", 0.08f, -10};
inline const AudioClip kPurchase{"Purchase", 0.6f, -6};
inline const AudioClip kSpinTick{"SpinTick", 0.05f, -12};
inline const AudioClip kSpinWin{"SpinWin", 1.1f, -5};
inline const AudioClip kDailyReward{"DailyReward", 0.9f, -5};
// [SECTION] music (loops)
inline const AudioClip kMusic{"Music", 16.0f, 0};
inline const AudioClip kMenuMusic{"MenuMusic", 16.0f, -4};

// Every clip above, for the audio backend to prepare at start-up, in the order it makes them.
inline const AudioClip* const kAll[] = {&kTireScreech, &kEdgeHit,   &kGameOver, &kButtonClick, &kZombieHit,
                                        &kZombieDeath, &kCrash,     &kPickup,   &kGroan1,      &kGroan2,
                                        &kGroan3,      &kExplosion, &kReadyGo,  &kMusic,
                                        &kGunShot,     &kHeavyShot, &kMissileLaunch, &kShock,
                                        &kPurchase,    &kMenuMusic, &kSpinTick, &kSpinWin, &kDailyReward,
                                        &kVehicleDeath, &kLauncherEquip, &kPause, &kResume,
                                        &kCountdownTick, &kCoins};
}  // namespace sounds
