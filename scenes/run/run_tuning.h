// The run scene's sheet: every number a level designer tunes, in one place.
#pragma once

#include "core/maths.h"

namespace run_tuning {

// [SECTION] scene
inline constexpr const char* kSceneName = "BRXRun";
// The rules every replay names: a file of other rules is not played. Bump when a change alters
// play (a number here, a field value, a gate, a copy count).
inline constexpr int kRulesVersion = 1;
inline constexpr const char* kStartMenu = "BRXStartMenu";

// [SECTION] sound: the music source's own volume (the clips' levels are in scenes/sounds.h)
inline constexpr float kMusicVolume = 0.7f;  // the street's pieces near −23 dBFS RMS, under the hits

// [SECTION] physics layers
inline constexpr int kLayerZombie = 8;  // zombies: what bursts search
inline constexpr int kLayerPlayer = 9;
inline constexpr int kLayerRoad = 12;   // obstacles, road blocks, pickups, civilians
inline constexpr int kLayerDetector = 10;    // the turret's detection volume: sees zombies only
inline constexpr int kLayerProjectile = 11;  // bullets and missiles
inline constexpr int kLayerScenery = 13;     // pavement zombies: meets nothing

// [SECTION] street
inline constexpr float kStreetEdge = 3.0f;           // the vehicle's x stays within ±3: room to steer round a horde
inline constexpr float kTileLength = 20.0f;          // = groundRepeatDistance: the look repeats every tile
inline constexpr int kTilesBehind = 2;               // the street piece reaches this many tiles behind…
inline constexpr int kTilesAhead = 4;                // …and this many ahead of its origin
inline constexpr float kRoadHalfWidth = 3.9f;        // asphalt, kerb to kerb (the widest vehicle clears it at the edge)
inline constexpr float kPavementWidth = 3.8f;        // kerb to the building line
inline constexpr float kSpawnOffset = 34.0f;         // how far ahead road objects appear: out in the haze

// [SECTION] districts and time of day (the city's look; the night district holds its own)
inline constexpr float kDistrictLength = 1000;       // downtown, suburbs, docks, then downtown again
inline constexpr float kDistrictBlend = 300;         // a district turns into the next over this stretch
inline constexpr float kLotSpacing = 10;             // two building lots per tile and side
inline constexpr float kDayUntil = 700;              // full day …
inline constexpr float kDuskFrom = 1300, kDuskUntil = 1700;  // … dusk over the suburbs …
inline constexpr float kNightFrom = 2300, kNightUntil = 5000;  // … night over the docks and beyond …
inline constexpr float kDawnAt = 5500;               // … dawn …
inline constexpr float kDayCycle = 6000;             // … and day again, where it all starts over
inline constexpr float kLampIntensity = 1.15f;       // street lamps at full night
inline constexpr float kLampRange = 10;
inline constexpr float kHeadlightIntensity = 1.8f;
inline constexpr float kHeadlightRange = 12;

// [SECTION] spawning
inline constexpr Vec2 kSpawnGap{1.4f, 2.6f};         // units between two spawns: a busy street
inline constexpr int kPickupEvery = 14;              // obstacle spawns between two pickups (one every ~40 units)
inline constexpr float kLevelUpDistance = 250;       // a speed-up at every 250 units
inline constexpr float kLevelUpSpeed = 0.1f;         // per frame inside the level-up window
inline constexpr float kBossPeriod = 250;            // boss window (also the running big zombies' gate)
inline constexpr float kBossFrom = 1000;             // bosses only past this distance
inline constexpr float kHordesFrom = 200;          // zombie groups and packs
inline constexpr float kStandingBigFrom = 150;     // standing big zombies
inline constexpr float kCiviliansFrom = 3000;      // civilians on the street
inline constexpr float kClimbersFrom = 3000;       // climbing zombies; also the electrify unlock (best distance)
// Each single kind climbs this much later, the rarest first: one kind at a time, so that the
// damage a stretch of street does grows gently.
inline constexpr float kClimbersAfter[3] = {3500, 1750, 0};
inline constexpr float kClimberBiteEvery = 5;      // seconds between a clinging zombie's bites
inline constexpr float kLauncherFrom = 7000;       // the missile launcher's unlock (best distance): a good run's
inline constexpr float kRoadBlocksFrom = 400;       // road blocks: none before this (half a minute at the fastest), a first look at the street
inline constexpr float kRoadBlockRow = 12;          // blocks nearer than this along the street count as one row: at
                                                    // top speed the vehicle cannot weave between them
inline constexpr float kRoadBlockRoom = 0.25f;      // spare width each side a gap between blocks must leave the vehicle
inline constexpr float kRoadBlockWarningReach = kSpawnOffset + 6;  // the HUD's warning sees every block placed ahead
inline constexpr float kRoadObjectLife = 5.0f;       // a road object left behind returns to the pool (past the camera
                                                     // at the slowest vehicle's speed)
// Pool copies: enough for the busiest street at top speed (idle copies cost nothing per frame).
inline constexpr int kSingleCopies = 24;
inline constexpr int kClusterCopies = 20;
inline constexpr int kPackCopies = 12;
inline constexpr int kBigCopies = 8;
inline constexpr int kBossCopies = 4;
inline constexpr int kObstacleCopies = 10;
inline constexpr int kRoadBlockCopies = 6;
inline constexpr float kPickupLife = 6.0f;           // a pickup left behind vanishes (and is freed later)

// [SECTION] vitals and rewards
inline constexpr float kEdgeDamage = 1;
inline constexpr float kDamageGrace = 1;
inline constexpr int kZombieScore = 16;
inline constexpr int kBigZombieScore = 44;
inline constexpr int kBossScore = 110;
inline constexpr float kBarrierDamage = -18;
inline constexpr float kDrumDamage = -10;
inline constexpr float kFuelPickup = 30;
inline constexpr float kHealthPickup = 25;
inline constexpr int kAmmoPickup = 40;
inline constexpr int kScorePickup = 32;
inline constexpr int kRevivePrice = 10000;           // score points: some 40 % of a careful player's run; a new player's first runs seldom make it
inline constexpr float kContinueSeconds = 3;

// [SECTION] the six vehicles, in garage order
struct VehicleTuning {
  const char* name;
  float health, fuel, speed, turnSpeed, turnRange;
  Vec3 size;      // body box
  Vec4 color;
};
// Each dearer vehicle drives longer runs than the cheaper ones; the two free ones rank together
// (the van carries no gun, the bus is slow and heavy to steer).
inline constexpr VehicleTuning kVehicles[6] = {
    {"Van", 120, 100, 10, 100, 30, {1.2f, 1.3f, 2.4f}, {0.93f, 0.93f, 0.9f, 1}},       // the gentle starter
    {"Buggy", 100, 110, 11, 130, 33, {1.1f, 0.6f, 1.9f}, {0.95f, 0.55f, 0.1f, 1}},
    {"Suv", 160, 120, 10.5f, 100, 30, {1.3f, 1.2f, 2.5f}, {0.15f, 0.2f, 0.25f, 1}},
    {"HotRod", 260, 130, 11.5f, 110, 30, {1.1f, 0.7f, 2.3f}, {0.8f, 0.08f, 0.08f, 1}},   // quick and tough
    {"MuscleCar", 340, 150, 11.5f, 110, 30, {1.2f, 0.75f, 2.5f}, {0.1f, 0.25f, 0.7f, 1}},
    {"PrisonBus", 60, 110, 8, 70, 24, {1.5f, 1.8f, 3.6f}, {0.95f, 0.65f, 0.1f, 1}},   // slow and heavy to steer
};

// [SECTION] weapons, in weapon-garage order (the dearer, the stronger)
struct WeaponTuning {
  const char* name;
  int ammo;
  float fireRate;      // seconds between shots
  float coolDown;      // seconds locked after overheating
  float bulletSpeed;
  float burstRadius;
  Vec4 color;          // the model's and its tracer's colour
  float barrel;        // barrel length of the model
};
inline constexpr WeaponTuning kWeapons[5] = {
    {"C702", 60, 0.3f, 6, 24, 1.2f, {0.55f, 0.55f, 0.6f, 1}, 0.6f},
    {"M19", 90, 0.24f, 5, 28, 1.4f, {0.35f, 0.45f, 0.3f, 1}, 0.8f},
    {"MG42", 140, 0.16f, 5, 32, 1.5f, {0.25f, 0.25f, 0.28f, 1}, 1.0f},
    {"MiniGun", 260, 0.1f, 4, 36, 1.6f, {0.7f, 0.6f, 0.2f, 1}, 0.9f},
    {"Saw Launcher", 120, 0.2f, 3, 30, 2.2f, {0.75f, 0.2f, 0.15f, 1}, 0.7f},
};
inline constexpr float kGunRange = 5;          // the detector's reach, from the vehicle
inline constexpr float kMissileReload = 20;
inline constexpr float kShockCoolDown = 5;

// [SECTION] road actors
inline constexpr float kWalkerSpeed = 1.2f;    // zombies shuffle toward the vehicle
inline constexpr float kRunnerSpeed = 3.5f;    // big running zombies
inline constexpr float kCivilianSpeed = 1.5f;  // civilians walk down the street
inline constexpr int kCivilianPenalty = -65;   // score lost for hitting one
inline constexpr int kHordeScore = 44;           // the group of three
inline constexpr int kPairScore = 27;
inline constexpr int kPackScore = 65;            // the pack of five
inline constexpr float kShamblesPerSecond = 0.9f;   // a walker's steps
inline constexpr int kPavementZombies = 14;         // scenery on both pavements
inline constexpr float kPavementCrowdAhead = 40;    // how far ahead the pavements are peopled

}  // namespace run_tuning
