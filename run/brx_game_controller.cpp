/*
 * Runs one drive from the rolling start to the game-over screen: steering, spawning, vitals,
 * score, pausing and revival. OnStart must come first, since it takes the full marks of health and
 * fuel, the start position and the weighted pick list that the frame steps rely on. OnFrame moves
 * the vehicle and then measures its distance from the start, and that distance drives level-ups,
 * bosses, spawn gaps and the saved records. Damage, an empty tank and a road block each note a
 * cause and start the GameOver routine, whose state ReviveRun undoes. Pausing and holding are
 * separate flags that share the engine's time scale.
 */
#include "run/brx_game_controller.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "core/animator_ref.h"
#include "core/audio_player.h"
#include "core/camera.h"
#include "core/clock.h"
#include "core/debug_draw.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/log.h"
#include "core/particle_emitter.h"
#include "core/random.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"
#include "run/brx_play_sound.h"
#include "run/brx_player.h"
#include "run/climber_shock.h"
#include "run/mounted_weapon.h"
#include "run/object_pooler.h"
#include "run/run_adverts.h"
#include "run/street_districts.h"
#include "run/vibration.h"

namespace Brixvale {

namespace {
// A reference without an object is skipped, so callers need no test for a canvas or badge that is
// not set.
void SetActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* s = o.Get()) s->SetActive(active);
}

void SetLabel(SceneObject* parent, std::string_view path, std::string_view prefix, long long number) {
  SceneObject* o = parent ? parent->Find(path) : nullptr;
  UiText* t = o ? o->Get<UiText>() : nullptr;
  if (!t) return;
  t->SetText(prefix);
  // The longest long long takes 20 characters with its sign, so 24 bytes hold it and the
  // terminator.
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", number);
  t->text.append(buf, static_cast<std::size_t>(n));
}

// Distances are shown truncated toward zero.
// Toward zero, saturating: a best distance read from an edited store can be any float.
long long Whole(float v) {
  constexpr float kLimit = 9223372036854775808.0f;  // 2^63, exactly a float
  if (std::isnan(v)) return 0;
  // The two limits are tested differently because 2^63 is one past the largest long long, while
  // -2^63 is itself a valid value. Casting a float outside the range would be undefined behaviour.
  if (v >= kLimit) return std::numeric_limits<long long>::max();
  if (v < -kLimit) return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}
}  // namespace

void BRXGameController::SetPlayer(BRXPlayer* player) { playerObject = player; }

void BRXGameController::ShowsVehicle(BRXPlayer* player, int index) {
  playerObject = player;
  record_.DrivesVehicle(index);
}

float BRXGameController::GetModulusOfValues(float a, float b) const { return Maths::Remainder(a, b); }

// [SECTION] steps --------------------------------------------------------------------------------

void BRXGameController::OnCreate() {
  if (!instance)
    instance = this;
  else
    RemoveFromObject();  // the first controller stays the instance
  // OnStart switches this canvas off again, and after that only Pause shows it.
  SetActive(pauseCanvas, true);
}

void BRXGameController::OnDestroy() {
  // A run left without a game over still ends here: it counts as quit, unless it never scored
  // (a restart at the start line is no run worth a row, nor a replay).
  const EndCause cause = isGameOver ? record_.Cause() : record_.Entered() || score > 0 ? EndCause::Quit : EndCause::None;
  {
    // The batch covers the best distance and the run's row, and the braces close it before
    // NoteResult. For a cause of None outside a game over, the distance is still offered but no
    // end date or row is written.
    SavedPrefs::Batch results(GetEngine().Prefs());
    SaveBestDistance();  // a run left from the pause screen keeps its distance too
    if (!isGameOver && cause != EndCause::None) record_.SetEndDate(GetEngine().GetClock().Now());
    if (isGameOver || cause != EndCause::None) RecordRun(cause);
  }
  record_.NoteResult(GetEngine().Tape(), cause, RunScore(), totalDistanceTravelled);
  // A duplicate removed in OnCreate also comes through here and must leave the first controller
  // registered.
  if (instance.Get() == this) instance.Reset();
}

// A cause noted once isGameOver is set is ignored, so callers note theirs before they start
// GameOver, and a later contact cannot replace it.
void BRXGameController::NoteEndCause(EndCause cause) {
  if (!isGameOver) record_.SetCause(cause);
}

void BRXGameController::RecordRun(EndCause cause) {
  // From the distance, not the vehicle: a run left by closing the game may have lost it already.
  const StreetDistricts* street = streetDistricts.Get();
  // With a start at z 10 and 500 travelled, the district is looked up at 510.
  const char* district = street ? street->DistrictNameAt(startDistance.z + totalDistanceTravelled) : nullptr;
  record_.Enter(GetEngine().Prefs(), totalDistanceTravelled, RunScore(), district, cause);
}

// Writes only when FloatToChange yields a value and this distance beats it; an equal distance
// leaves the store untouched.
void BRXGameController::SaveBestDistance() {
  SavedPrefs& prefs = GetEngine().Prefs();
  const std::optional<float> stored = prefs.FloatToChange(SavedKeys::HighestDistance);
  if (stored && highestDistanceTravlled > *stored) prefs.SetFloat(SavedKeys::HighestDistance, highestDistanceTravlled);
}

void BRXGameController::OnStart() {
  SavedPrefs& prefs = GetEngine().Prefs();
  savedCoins = prefs.HasKey(SavedKeys::SavedCoins) ? prefs.GetInt(SavedKeys::SavedCoins) : 0;
  defaultCar = Loadout::Vehicle(prefs) == 0;
  BRXPlayer* player = playerObject.Get();
  // FollowSteering divides by this value to get the steering animation's share.
  if (player) turnRangePlayer = player->turnRange;
  // The camera's root object becomes the rig that OnLateFrame moves. A camera that is already
  // assigned leaves cameraHolder as it is.
  if (!cameraObject) {
    cameraObject = GetEngine().MainCamera();
    if (Camera* cam = cameraObject.Get()) cameraHolder = &cam->Owner().Root();
  }
  if (player) {
    turnDirection = player->turnRange;
    // Whatever the player holds now becomes the full mark. This must precede ChangeHealth(0) and
    // UpdateFuel below, which divide by these maxima.
    player->healthMax = player->health;
    player->fuelMax = player->fuel;
  }
  GetInput().multiTouchEnabled = false;
  // Changes of zero leave the values alone and only draw them. UpdateFuel also tests for an empty
  // tank, so a player without fuel would start a game over here.
  ChangeScore(0);
  ChangeHealth(0);
  UpdateFuel();
  loseHealthDelayCount = 0;
  SetActive(gameOverCanvas, false);
  SetActive(pauseCanvas, false);
  SetActive(newBestBadge, false);
  highScore = prefs.GetInt(SavedKeys::HighScore, 0);
  // The best distance is raised in memory as the run goes on and reaches the store only through
  // SaveBestDistance.
  highestDistanceTravlled = prefs.GetFloat(SavedKeys::HighestDistance, 0);
  BuildPickList();
  DeclareCounts();
  spawnPickupRateCount = spawnPickupRate;
  if (SceneObject* s = GetEngine().FindWithTag(soundSourceTag)) soundSource = s;
  // Gaps, positions and spawn choices all draw from RunRng, so adding, dropping or reordering a
  // draw shifts each result after it.
  spawnGapCount = RunRng().Range(spawnGap.x, spawnGap.y);
  if (player) {
    SceneObject& v = player->Owner();
    if (readyGoEffect)
      GetEngine().Clone(*readyGoEffect, v.Position() + Vec3{0, 0.1f, 5}, Maths::LookRotation({0, -1, 0}), &v);
    // Despite its name this is a position: CountDistance measures from it, and RecordRun uses its
    // z.
    startDistance = v.Position();
  }
}

void BRXGameController::OnFrame() {
  BRXPlayer* player = playerObject.Get();
  const float dt = Time().deltaTime;
  // The flags are copied before this frame's steps, so a pause made in PauseKey below reaches the
  // player on the next frame.
  if (player) {
    player->gameOver = isGameOver;
    player->gamePaused = isPaused;
  }
  // This runs before CountDistance, so the best is one frame behind; GameOver repeats the
  // comparison to include the last step.
  if (totalDistanceTravelled > highestDistanceTravlled) highestDistanceTravlled = totalDistanceTravelled;

  if (startDelay > 0) {
    RollToStart(player, dt);
  } else {
    // Returning here also skips FollowSteering, the gun readout and the distance count. Steering
    // input is refused until canSteer is set below.
    if (hasTutorials) {
      callTutorialsUI = true;
      return;  // the tutorial holds the run
    }
    canSteer = true;
    if (isGameOver) {
      GameOverKeys();
    } else {
      if (player) Drive(*player, dt);
      if (loseHealthDelayCount > 0) loseHealthDelayCount -= dt;
      if (isSpawning) SpawnStep();
      // This runs while paused too, because the same button resumes. After a game over
      // GameOverKeys takes that button and loads the menu.
      PauseKey();
    }
  }
  FollowSteering(player);
  if (!defaultCar) ShowGun(player);
  // Measured after the vehicle has moved, so this frame's step is included and OnLateFrame works
  // from the new distance.
  CountDistance(player);
}

// [SECTION] the frame, step by step --------------------------------------------------------------

void BRXGameController::RollToStart(BRXPlayer* player, float dt) {
  startDelay -= dt;
  if (player) player->Owner().Translate({0, 0, player->speed * dt});
}

// Confirm restarts, unless it just pressed the control that has the focus (COLLECT, MENU … on the
// game-over screen): one key, one action.
void BRXGameController::GameOverKeys() {
  const RunTape& controls = GetEngine().Tape();
  if (controls.GetButtonDown(confirmButton) && !controls.SubmitTaken()) Restart();
  if (controls.GetButtonDown(pauseButton)) MainMenu();
}

void BRXGameController::Drive(BRXPlayer& player, float dt) {
  SceneObject& v = player.Owner();
  v.Translate({0, 0, player.speed * dt});  // along its own forward: steering carries it sideways
  const float yaw = v.EulerAngles().y;
  if (yaw != currentTurnRange) {
    // Takes the shorter way round. From yaw 350 to target 15 the difference of -335 wraps to 25;
    // from 10 to -15 it wraps to 335, which is over 180 and becomes -25.
    float d = (currentTurnRange - yaw) - std::floor((currentTurnRange - yaw) / 360.0f) * 360.0f;
    d = Maths::Clamp(d, 0, 360);
    if (d > 180) d -= 360;
    // Capped at 1, so a long frame lands on the target yaw instead of swinging past it.
    const float t = Maths::Clamp01(dt * player.turnSpeed);
    v.SetEulerAngles({0, yaw + d * t, 0});
  }
  const float x = v.Position().x;
  if (x > streetEdge || x < -streetEdge) BounceOffRail();
  // Fuel burns 0.2 per unit driven: half a second at speed 20 costs 2. The test keeps a tank that
  // is already empty from starting GameOver again from here.
  if (player.fuel > 0) {
    player.fuel = player.fuel + dt * player.speed * -0.2f;
    UpdateFuel();
  }
}

void BRXGameController::PauseKey() {
  if (!GetEngine().Tape().GetButtonDown(pauseButton)) return;
  if (isPaused)
    Unpause();
  else
    Pause(true);
}

void BRXGameController::FollowSteering(BRXPlayer* player) {
  // At zero neither branch applies, so lookingRight keeps the side last steered to.
  if (turnDirection > 0 && !lookingRight)
    lookingRight = true;
  else if (turnDirection < 0 && lookingRight)
    lookingRight = false;
  // While the control is held the target yaw is rewritten each frame, which also replaces a target
  // BounceOffRail set earlier in the frame. The animation gets a share of the full turn: 15 of 30
  // gives 0.5.
  if (buttonHold) {
    currentTurnRange = turnDirection;
    if (player) player->SetChildAnimValue(turnDirection / turnRangePlayer, true);
  }
}

void BRXGameController::ShowGun(BRXPlayer* player) {
  const MountedWeapon* gun = player ? player->GetGunScript() : nullptr;
  if (UiText* ammo = currentAmmo.Get(); ammo && gun) ammo->SetNumber(gun->GetCurrentAmmo());
  UpdateCoolDownTimer();
}

void BRXGameController::CountDistance(BRXPlayer* player) {
  // This is the straight line from the start, not the length of the path driven. Without a player
  // the last distance stands.
  if (player) totalDistanceTravelled = Maths::Distance(startDistance, player->Owner().Position());
  textConv = static_cast<int>(Whole(totalDistanceTravelled));
  if (UiText* label = distanceText.Get()) label->SetNumber(textConv);
  // Milestone windows count frames that drove into them, not frames spent standing in one.
  const bool advanced = totalDistanceTravelled != levelUpCheckedAt_;
  levelUpCheckedAt_ = totalDistanceTravelled;
  // With levelUpEvertDistance at 500, a frame ending at 500.3 levels up because the remainder is
  // 0.3, and one ending at 500.7 does not. The first comparison keeps the start line, whose
  // remainder is 0, from counting.
  if (advanced && totalDistanceTravelled >= levelUpEvertDistance &&
      Maths::Remainder(totalDistanceTravelled, levelUpEvertDistance) <= 0.5f)
    LevelUp();
}

void BRXGameController::OnLateFrame() {
  if (BRXPlayer* player = playerObject.Get()) {
    const Vec3 v = player->Owner().Position();
    // The rig follows along z only and keeps its own x and y, so steering does not swing the view
    // sideways.
    if (SceneObject* rig = cameraHolder.Get()) {
      const Vec3 p = rig->Position();
      rig->SetPosition({p.x, p.y, v.z});
    }
    // With a repeat distance of 100 and the ground at 0, a vehicle at 100.5 moves the ground to
    // 100.
    if (SceneObject* ground = groundObject.Get(); ground && v.z > ground->Position().z + groundRepeatDistance)
      ground->Translate({0, 0, groundRepeatDistance}, true);  // once per frame at most
  }
  const bool advanced = totalDistanceTravelled != gapCutCheckedAt_;
  gapCutCheckedAt_ = totalDistanceTravelled;
  // Just past each 100 units the current gap loses 10, so the next spawn comes sooner: a distance
  // of 200.05 qualifies, 200.5 does not.
  if (advanced && Maths::Remainder(totalDistanceTravelled, 100) <= 0.1f) spawnGapCount -= 10;
}

// The lines mark the same limits that Drive tests against and Place spawns between.
void BRXGameController::OnDrawDebug(DebugDraw& draw) {
  draw.SetColor({1, 0, 0, 1});
  draw.Line({streetEdge, 1, 0}, {streetEdge, 0, 10});
  draw.Line({-streetEdge, 1, 0}, {-streetEdge, 0, 10});
}

// [SECTION] steering ----------------------------------------------------------------------------

void BRXGameController::TurnDirection(float value) {
  if (!canSteer) return;
  turnDirection = value;
  currentTurnRange = value;
  buttonHold = true;
  // PlayeTireAudio: once per press, not after the run ended.
  if (!isGameOver && !audioPlayed) {
    if (auto* sound = Get<BRXPlaySound>()) sound->PlaySound(tireScreech);
    audioPlayed = true;
  }
}

// buttonHold has to be cleared, or FollowSteering would write turnDirection back over the zero.
// SetZero is named by a string here and in BounceOffRail, so renaming the method means changing
// both.
void BRXGameController::SetSteeringBoolFalse() {
  buttonHold = false;
  Invoke("SetZero", 0);
  audioPlayed = false;
}

void BRXGameController::SetZero() {
  currentTurnRange = 0;
  if (BRXPlayer* player = playerObject.Get()) player->SetChildAnimValue(0, false);
}

// [SECTION] spawning -----------------------------------------------------------------------------

void BRXGameController::BuildPickList() {
  int total = 0;
  for (const Spawn& s : spawnObstacles) total += std::max(0, s.spawnChance);
  spawnObstaclesList.assign(static_cast<std::size_t>(total), Spawn{});
  std::size_t at = 0;
  for (index = 0; index < static_cast<int>(spawnObstacles.size()); ++index) {
    const Spawn& s = spawnObstacles[static_cast<std::size_t>(index)];
    for (int k = 0; k < s.spawnChance; ++k) spawnObstaclesList[at++] = s;
  }
}

// Every name the run counts is known now, so that counting allocates nothing while driving.
void BRXGameController::DeclareCounts() {
  EventCounters& counters = GetEngine().Counters();
  for (const auto* list : {&spawnObstacles, &spawnBossZombies})
    for (const Spawn& s : *list) {
      counters.Declare("spawns", s.spawnName);
      counters.Declare("spawns_missed", s.spawnName);
    }
  for (const ObjectTemplate* pickup : spawnPickups)
    if (pickup) {
      counters.Declare("spawns", pickup->Name());
      counters.Declare("contacts", pickup->Name());
    }
  // A counter newly used by the run needs its name here too, or its first Add would meet an
  // undeclared name.
  for (const char* name : {"edge_bounces", "level_ups", "revives", "interstitials_requested", "coins_paid"})
    counters.Declare(name);
  for (EndCause cause : kGameOverCauses) counters.Declare("game_over", EndCauseName(cause));
  counters.Declare("kills", "ram");
}

// Picks a random x between the rails and a z obstaclesSpawnOffset ahead of the player, or ahead of
// the origin when there is no player.
void BRXGameController::Place(SceneObject& object) const {
  const BRXPlayer* player = playerObject.Get();
  const float z = player ? player->Owner().Position().z + obstaclesSpawnOffset : obstaclesSpawnOffset;
  object.SetPosition({RunRng().Range(-streetEdge, streetEdge), 0, z});
}

void BRXGameController::SpawnStep() {
  ObjectPooler* pool = ObjectPooler::poolerInstance.Get();
  EventCounters& counters = GetEngine().Counters();

  const float r = Maths::Remainder(totalDistanceTravelled, runningBigZombies);
  modulusOFmax = r;
  // Without this a vehicle standing inside the boss window would call up another boss each frame.
  // The boss check ignores the gap below, so a boss and an obstacle can appear in the same frame.
  const bool advanced = totalDistanceTravelled != bossCheckedAt_;
  bossCheckedAt_ = totalDistanceTravelled;
  if (advanced && r <= 0.1f && totalDistanceTravelled > bossZombieSpawningDistance && !spawnBossZombies.empty()) {
    const Spawn& boss = spawnBossZombies[static_cast<std::size_t>(RunRng().Range(0, static_cast<int>(spawnBossZombies.size())))];
    if (SceneObject* copy = pool ? pool->GetSpecificObject(boss.spawnName) : nullptr) {
      Place(*copy);
      copy->SetActive(true);
      counters.Add("spawns", boss.spawnName);
    }
  }

  // The gap is a distance, not a time: 30 units at speed 20 last 1.5 seconds. The frame that uses
  // it up still returns, and the spawn follows on the next.
  if (spawnGapCount > 0) {
    const BRXPlayer* player = playerObject.Get();
    spawnGapCount -= (player ? player->speed : 0) * Time().deltaTime;
    return;
  }
  spawnGapCount = RunRng().Range(spawnGap.x, spawnGap.y);
  // The count drops by one per obstacle turn, so a rate of 5 gives five obstacles and then one
  // pickup. Pickups follow list order, and an empty slot in the list uses up its turn.
  if (spawnPickupRateCount < 1) {
    if (!spawnPickups.empty()) {
      if (spawnPickupIndex >= static_cast<int>(spawnPickups.size())) spawnPickupIndex = 0;
      const ObjectTemplate* pickup = spawnPickups[static_cast<std::size_t>(spawnPickupIndex)];
      if (pickup) {
        SceneObject& copy = GetEngine().Clone(*pickup, Vec3{0}, Maths::kIdentity);
        Place(copy);
        counters.Add("spawns", pickup->Name());
      }
      spawnPickupIndex = spawnPickupIndex + 1 >= static_cast<int>(spawnPickups.size()) ? 0 : spawnPickupIndex + 1;
    }
    spawnPickupRateCount = spawnPickupRate;
    return;
  }
  if (spawnObstaclesList.empty()) return;
  const Spawn& entry = spawnObstaclesList[static_cast<std::size_t>(RunRng().Range(0, static_cast<int>(spawnObstaclesList.size())))];
  if (SceneObject* copy = pool ? pool->GetSpecificObject(entry.spawnName) : nullptr) {
    // The copy comes from the pool and is positioned before it is activated, so it does not go
    // live where it was last used.
    Place(*copy);
    copy->SetActive(true);
    counters.Add("spawns", entry.spawnName);
  } else {
    Log::Info(entry.spawnName);
    counters.Add("spawns_missed", entry.spawnName);
  }
  // An obstacle the pool could not supply counts as a turn as well.
  spawnPickupRateCount -= 1;
  // The entry's own gap is added to the one drawn above: 20 drawn plus 15 leaves 35 units to the
  // next spawn.
  spawnGapCount += static_cast<float>(entry.spawnGap);
}

// [SECTION] vitals -------------------------------------------------------------------------------

void BRXGameController::PlayDefaultAnimation(SceneObject* object) {
  if (AnimatorRef* a = object ? object->Get<AnimatorRef>() : nullptr) a->Play();
}

void BRXGameController::ChangeHealth(float changeValue) {
  BRXPlayer* player = playerObject.Get();
  if (!player) return;
  // Each change applies at once; loseHealthDelayCount holds back only the death check and its own
  // restart. Healing is capped at healthMax.
  player->health += changeValue;
  if (player->health > player->healthMax) player->health = player->healthMax;
  if (changeValue < 0 && loseHealthDelayCount <= 0) {
    if (player->health <= 0) {
      player->Die();
      PlayOnce(soundDeath);
      GetEngine().Counters().Add("game_over", EndCauseName(EndCause::Damage));
      NoteEndCause(EndCause::Damage);
      StartRoutine(GameOver(1));
    }
    loseHealthDelayCount = loseHealthDelay;
  }
  if (SceneObject* bar = healthCanvas.Get()) {
    if (UiImage* image = bar->Get<UiImage>()) image->SetFillAmount(player->health / player->healthMax);
    PlayDefaultAnimation(bar);
  }
}

// A positive percent is damage, taken from the maximum and not from what is left: 25 with a
// healthMax of 200 removes 50.
void BRXGameController::ChangeHealthPercentage(float percent) {
  const BRXPlayer* player = playerObject.Get();
  const float amount = percent / 100.0f * (player ? player->healthMax : 0.0f);
  Log::Info(amount);
  ChangeHealth(-amount);
}

// Caps at the full mark but does not redraw the fill; that follows with the next UpdateFuel, which
// Drive calls as fuel burns.
void BRXGameController::ChangeFuel(float changeValue) {
  BRXPlayer* player = playerObject.Get();
  if (!player) return;
  player->fuel += changeValue;
  if (player->fuel > player->fuelMax) player->fuel = player->fuelMax;
  PlayDefaultAnimation(fuelCanvas.Get());
}

void BRXGameController::UpdateFuel() {
  BRXPlayer* player = playerObject.Get();
  if (!player) return;
  if (SceneObject* bar = fuelCanvas.Get())
    if (UiImage* image = bar->Get<UiImage>()) image->SetFillAmount(player->fuel / player->fuelMax);
  // The bar is drawn first, so it already shows the empty tank. Unlike damage and road blocks,
  // this end asks for no wait before the screen.
  if (player->fuel <= 0) {
    GetEngine().Counters().Add("game_over", EndCauseName(EndCause::Fuel));
    NoteEndCause(EndCause::Fuel);
    StartRoutine(GameOver(0));
  }
}

void BRXGameController::ChangeScore(int changeValue) {
  score += changeValue;
  increaseCount += changeValue;
  if (increaseCount >= levelUpEveryScore) increaseCount -= levelUpEveryScore;
  if (SceneObject* label = scoreText.Get()) {
    if (UiText* t = label->Get<UiText>()) t->SetNumber(score);
    PlayDefaultAnimation(label);
  }
}

// The speed gained is kept through a revival, since ReviveRun does not touch it.
void BRXGameController::LevelUp() {
  if (BRXPlayer* player = playerObject.Get()) player->speed += levelUpSpeedIncrease;
  Log::Info("levelUp");
  GetEngine().Counters().Add("level_ups");
}

void BRXGameController::BounceOffRail() {
  BRXPlayer* player = playerObject.Get();
  if (!player) return;
  GetEngine().Counters().Add("edge_bounces");
  // The damage may start a game over here; the rest of the bounce still runs.
  ChangeHealth(-streetEdgeDamage);
  SceneObject& v = player->Owner();
  const Vec3 p = v.Position();
  auto splash = [&](float mirror) {
    SceneObject* fx = streetEdgeEffect.Get();
    if (!fx) return;
    const Vec3 s = fx->LocalScale();
    fx->SetLocalScale({mirror, s.y, s.z});
    if (SceneObject* child = fx->Find("Particle"))
      if (auto* emitter = child->Get<ParticleEmitter>()) emitter->Emit(10);
  };
  // With the edge at 5, a vehicle at 5.3 is put back to 4.8, so the next test in Drive does not
  // count the same position again. The turn target points away from the rail, and splash flips the
  // effect's x scale to suit the side.
  if (p.x > streetEdge) {
    currentTurnRange = -player->turnRange;
    v.SetPosition({streetEdge - 0.2f, p.y, p.z});
    splash(1);
  } else if (p.x < -streetEdge) {
    currentTurnRange = player->turnRange;
    v.SetPosition({0.2f - streetEdge, p.y, p.z});
    splash(-1);
  }
  PlayOnce(streetEdgeSound);
  v.SetEulerAngles({0, 1, 0});
  // Takes back the turn target set above, so the push away from the rail is short and the vehicle
  // straightens.
  Invoke("SetZero", 0);
  Vibrate();
}

void BRXGameController::UpdateCoolDownTimer() {
  const BRXPlayer* player = playerObject.Get();
  const MountedWeapon* gun = player ? player->GetGunScript() : nullptr;
  if (!gun) return;
  for (const auto& image : coolDownTimerImages)
    if (UiImage* i = image.Get()) i->SetFillAmount(gun->ReturnHeatValue());
}

void BRXGameController::StartShooting() {
  if (BRXPlayer* p = playerObject.Get()) p->StartShooting();
}

void BRXGameController::StopShooting() {
  if (BRXPlayer* p = playerObject.Get()) p->StopShooting();
}

// The call goes through the player to its gun and does nothing when either is absent; the next two
// methods work the same way.
void BRXGameController::FireLauncher() {
  const BRXPlayer* p = playerObject.Get();
  if (MountedWeapon* gun = p ? p->GetGunScript() : nullptr) gun->FireLauncher();
}

void BRXGameController::EqUnEqLauncher() {
  const BRXPlayer* p = playerObject.Get();
  if (MountedWeapon* gun = p ? p->GetGunScript() : nullptr) gun->EqUnEqLauncher();
}

void BRXGameController::AddAmmoToPlayer(int value) {
  const BRXPlayer* p = playerObject.Get();
  if (MountedWeapon* gun = p ? p->GetGunScript() : nullptr) gun->AddAmmo(value);
}

void BRXGameController::KillOfClimbedZombies() {
  Log::Info("called gamecontroller function");
  const BRXPlayer* p = playerObject.Get();
  if (ClimberShock* climbers = p ? p->GetClimbingScript() : nullptr) climbers->KillOffZombies();
}

// Without resetPitch the clip plays at whatever pitch the source has now; a reset lasts beyond
// this clip.
void BRXGameController::PlayOnce(const AudioClip* clip, bool resetPitch) {
  SceneObject* s = soundSource.Get();
  AudioPlayer* player = s ? s->Get<AudioPlayer>() : nullptr;
  if (!player || !clip) return;
  if (resetPitch) player->pitch = 1;
  player->PlayOneShot(*clip);
}

void BRXGameController::Vibrate() {
  if (Vibration* v = Get<Vibration>()) v->Vibrate();
}

// [SECTION] game over ---------------------------------------------------------------------------

Routine BRXGameController::GameOver(float delay) {
  // A second call while the run is already over saves again but keeps the first end date.
  const bool ends = !isGameOver;  // not a second cause of the same end
  isGameOver = true;
  // Saved as the run ends, not only once the screen shows: a restart or a quit in the wait
  // would otherwise lose it. The best distance and the run's row go in one commit.
  if (totalDistanceTravelled > highestDistanceTravlled) highestDistanceTravlled = totalDistanceTravelled;
  {
    SavedPrefs::Batch results(GetEngine().Prefs());
    SaveBestDistance();
    if (ends) record_.SetEndDate(GetEngine().GetClock().Now());
    RecordRun(record_.Cause());
  }
  co_await WaitSeconds(delay);
  SetActive(pauseCanvas, false);
  SetActive(gameCanvas, false);
  SceneObject* screen = gameOverCanvas.Get();
  // Without a screen the routine ends here, with the results already saved before the wait.
  if (!screen) co_return;
  shownScore_ = score;  // before the screen's own behaviours take it as they are enabled
  screenShown_ = true;
  screen->SetActive(true);
  SetLabel(screen, "Base/TextScore", "SCORE ", score);
  {
    // What the wait added (points of a last contact) reaches the row with the distance.
    SavedPrefs::Batch results(GetEngine().Prefs());
    SaveBestDistance();
    // A run revived in the meantime has isGameOver cleared and enters no row here.
    if (isGameOver) RecordRun(record_.Cause());
  }
  SetActive(newBestBadge, record_.NewBest(GetEngine().Prefs()));
  // The number beside HIGH SCORE is the best distance, already raised to this run's if that is
  // longer; the highScore field is not used.
  SetLabel(screen, "Base/TextHighScore", "HIGH SCORE ", Whole(highestDistanceTravlled));
  SetLabel(screen, "Base/TextDistances", "DISTANCE ", Whole(totalDistanceTravelled));
  if (UiText* t = scoreTextOnGMOpanel.Get()) t->SetNumber(score);
  // The button's first child carries the price. With 40 points and a price of 50 the button is
  // disabled, and RevivePlayer tests the price again itself.
  if (UiButton* pay = payToContinue.Get()) {
    if (SceneObject* label = pay->Owner().Child(0))
      if (UiText* t = label->Get<UiText>()) t->SetNumber(amountToRevive);
    pay->interactable = score >= amountToRevive;
  }
  PlayOnce(soundGameOver, true);
}

void BRXGameController::CallGameOver(bool value) {
  PlayOnce(soundCrash);
  Invoke("Ad", 0.1f);
  GetEngine().Counters().Add("game_over", EndCauseName(EndCause::RoadBlock));
  NoteEndCause(EndCause::RoadBlock);
  StartRoutine(GameOver(1));
  // The value only reaches showReviveButton; it does not alter how the run ends.
  showReviveButton = value;
}

// Nothing here depends on whether an advert shows; a replay plays its hold of the run from the file.
void BRXGameController::Ad() {
  // Counted before the test for a replay, so a recorded run and its replay give the same count.
  GetEngine().Counters().Add("interstitials_requested");
  if (GetEngine().Tape().Playing()) return;
  if (RunAdverts* ads = adverts.Get()) ads->SecondaryInterstitial_Ad();
}

void BRXGameController::TryAndRevive() {
  currentSkulls = RunScore();
  RevivePlayer(amountToRevive);
}

void BRXGameController::RevivePlayer(int value) {
  savedCoins = GetEngine().Prefs().GetInt(SavedKeys::SavedCoins, 0);
  // Too few points leave the run over and the score unchanged. With 80 points and a price of 50
  // the run resumes with 30, set directly so that neither increaseCount nor the label's animation
  // is touched.
  if (currentSkulls < value) return;
  ReviveRun();
  score = currentSkulls - value;
  if (SceneObject* label = scoreText.Get())
    if (UiText* t = label->Get<UiText>()) t->SetNumber(score);
  Log::Info(score);
  ShowContinuePanel();
}

// The same revival without a price, so the score stays as it is.
void BRXGameController::Rewiveplayer_AD() {
  ReviveRun();
  ShowContinuePanel();
}

void BRXGameController::ReviveRun() {
  if (BRXPlayer* player = playerObject.Get()) {
    player->health = player->healthMax;
    player->fuel = player->fuelMax;
  }
  // Clearing this lets OnFrame drive again and makes the next GameOver count as a new end with its
  // own date.
  isGameOver = false;
  screenShown_ = false;
  SetActive(gameOverCanvas, false);
  SetActive(gameCanvas, true);
  if (ObjectPooler* pool = ObjectPooler::poolerInstance.Get()) pool->DeactivateAllSceneObjects();
  GetEngine().Counters().Add("revives");
}

void BRXGameController::ShowContinuePanel() {
  SetActive(continuePanel, true);
  SetActive(gameOverBasePanel, false);
}

// The sound plays only on entering the pause, so a pause without a menu can be given one by a
// second call without repeating it.
void BRXGameController::Pause(bool showMenu) {
  if (!isPaused) PlayOnce(soundPause);
  isPaused = true;
  GetEngine().SetTimeScale(0);
  if (showMenu) {
    SetActive(pauseCanvas, true);
    SetActive(gameCanvas, false);
  }
}

void BRXGameController::Unpause() {
  if (isPaused) PlayOnce(soundResume);
  isPaused = false;
  GetEngine().SetTimeScale(runHeld_ ? 0.0f : 1.0f);  // a resume inside a hold goes back to the hold
  SetActive(pauseCanvas, false);
  SetActive(gameCanvas, true);
}

// A hold and a pause stop time independently, and it runs again only when both are gone. If the
// run is held, then paused, then released, the scale stays 0 until Unpause sets it to 1.
void BRXGameController::HoldRun() {
  runHeld_ = true;
  GetEngine().SetTimeScale(0);
}

void BRXGameController::ReleaseRun() {
  runHeld_ = false;
  if (!isPaused) GetEngine().SetTimeScale(1);
}

// Redraws both fills without the bars' animations and without UpdateFuel's empty-tank test, so
// calling it cannot end the run.
void BRXGameController::RedrawVitals() {
  const BRXPlayer* player = playerObject.Get();
  if (!player) return;
  if (SceneObject* bar = healthCanvas.Get())
    if (UiImage* image = bar->Get<UiImage>()) image->SetFillAmount(player->health / player->healthMax);
  if (SceneObject* bar = fuelCanvas.Get())
    if (UiImage* image = bar->Get<UiImage>()) image->SetFillAmount(player->fuel / player->fuelMax);
}


// A paused time scale would otherwise carry over into the next scene; a load that cannot
// happen leaves the run as it is (the engine logs it).
void BRXGameController::LoadOrStay(const std::string& sceneName) {
  Engine& engine = GetEngine();
  if (engine.HasScene(sceneName)) engine.SetTimeScale(1);
  engine.LoadScene(sceneName);
}

// Reloads the current scene; a run that was still going is entered as quit by OnDestroy if it had
// scored or already had a row.
void BRXGameController::Restart() { LoadOrStay(GetEngine().ActiveSceneName()); }

void BRXGameController::MainMenu() { LoadOrStay(mainMenuLevelName); }

// Reaches only the sources listed in allSources; soundSource is muted only if it is among them.
void BRXGameController::MuteAndUnmuteAudio(bool value) {
  for (const auto& s : allSources)
    if (AudioPlayer* a = s.Get()) a->mute = value;
}

}  // namespace Brixvale
