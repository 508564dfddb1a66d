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
// [SECTION] music: an intro once, then a body of 90 s and more that loops (its own sources play
// it quieter still, and the advert ducks it)
inline const AudioClip kMenuMusic{"MenuMusic", 40 * 60.0f / 22, 0, 4 * 60.0f / 22};       // 88 bpm, 40 bars
inline const AudioClip kMusic{"Music", 54 * 60.0f / 31, 0, 4 * 60.0f / 31};               // the day street: 124 bpm, 54 bars
inline const AudioClip kNightMusic{"NightMusic", 44 * 60.0f / 25, 0, 4 * 60.0f / 25};     // 100 bpm, 44 bars
inline const AudioClip kGameOverSting{"GameOverSting", 2.4f, -2};
inline const AudioClip kGameOverBed{"GameOverBed", 8 * 60.0f / 18, -6, 0};               // 72 bpm, 8 bars
// [SECTION] engines: a second that loops, one voice per vehicle in the garage's order
inline const AudioClip kEngines[6] = {
    {"EngineVan", 1, -12, 0},    {"EngineBuggy", 1, -12, 0},     {"EngineSuv", 1, -12, 0},
    {"EngineHotRod", 1, -12, 0}, {"EngineMuscleCar", 1, -12, 0}, {"EnginePrisonBus", 1, -12, 0},
};

// Every clip above, for the audio backend to prepare at start-up, in the order it makes them: the
// short ones first, then the music in the order it is first heard.
inline const AudioClip* const kAll[] = {&kTireScreech, &kEdgeHit,   &kGameOver, &kButtonClick, &kZombieHit,
                                        &kZombieDeath, &kCrash,     &kPickup,   &kGroan1,      &kGroan2,
                                        &kGroan3,      &kExplosion, &kReadyGo,
                                        &kGunShot,     &kHeavyShot, &kMissileLaunch, &kShock,
                                        &kPurchase,    &kSpinTick, &kSpinWin, &kDailyReward,
                                        &kVehicleDeath, &kLauncherEquip, &kPause, &kResume,
                                        &kCountdownTick, &kCoins,
                                        &kEngines[0], &kEngines[1], &kEngines[2], &kEngines[3], &kEngines[4],
                                        &kEngines[5], &kGameOverSting,
                                        &kMenuMusic, &kMusic, &kNightMusic, &kGameOverBed};
}  // namespace sounds
