// BRXGameController — the heart of a run: drives the vehicle down the endless street, steers it,
// keeps it between the edges, burns fuel, spawns road objects, counts distance and score, and ends,
// revives and pauses the run.
//
// [SECTION] fields        (as the level designer sets them, then run state)
// [SECTION] steps         creation, first frame, frame loop, late frame
// [SECTION] the frame     its parts, step by step (private)
// [SECTION] steering      TurnDirection, SetSteeringBoolFalse, SetZero
// [SECTION] spawning      pick list, spawn step, distance gates, AlterSpawnGap
// [SECTION] vitals        health, fuel, score, level-up, edge bounce, combat pass-through
// [SECTION] game over     the routine, revive, pause, restart, main menu, audio mute
//
// What is kept of the run once it ends (its best-runs row, its replay's result) is its RunRecord.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"
#include "core/object_template.h"
#include "run/run_record.h"
#include "run/spawn.h"

class AudioPlayer;
class RunAdverts;
class Camera;
class SceneObject;
class UiButton;
class UiImage;
class UiText;
struct AudioClip;

namespace Brixvale {

class BRXPlayer;
class StreetDistricts;

class BRXGameController : public Behaviour {
 public:
  using Spawn = Types::Spawn;
  static inline Ref<BRXGameController> instance;  // the live controller

  // [SECTION] fields
  Ref<Camera> cameraObject;
  Ref<SceneObject> cameraHolder;
  Ref<BRXPlayer> playerObject;
  float turnDirection = 0;
  Ref<SceneObject> groundObject;
  float groundRepeatDistance = 20;
  float obstaclesSpawnOffset = 20;
  float streetEdge = 2;
  float streetEdgeDamage = 1;
  Ref<SceneObject> streetEdgeEffect;
  const AudioClip* streetEdgeSound = nullptr;
  std::vector<Spawn> spawnObstacles;
  std::vector<Spawn> spawnObstaclesList;
  std::vector<Spawn> spawnBossZombies;
  std::vector<const ObjectTemplate*> spawnPickups;
  int spawnPickupRate = 50;
  int spawnPickupRateCount = 0;
  int spawnPickupIndex = 0;
  Vec2 spawnGap{1, 2};
  float spawnGapCount = 0;
  bool isSpawning = true;
  float startDelay = 1;
  const ObjectTemplate* readyGoEffect = nullptr;
  std::string turnButton = "Fire1";
  float loseHealthDelay = 1;
  float loseHealthDelayCount = 0;
  int score = 0;
  int levelUpEveryScore = 500;
  float levelUpEvertDistance = 0;
  int increaseCount = 0;
  float levelUpSpeedIncrease = 0.1f;
  Ref<SceneObject> scoreText;
  Ref<UiText> distanceText;
  int highScore = 0;
  int scoreMultiplier = 1;
  Ref<SceneObject> gameCanvas;
  Ref<SceneObject> healthCanvas;
  Ref<SceneObject> fuelCanvas;
  Ref<SceneObject> pauseCanvas;
  Ref<SceneObject> gameOverCanvas;
  Ref<SceneObject> reviveButton;
  Ref<SceneObject> notEnoughCredits;
  Ref<SceneObject> continuePanel;
  Ref<SceneObject> gameOverBasePanel;
  bool lookingRight = false;
  bool isGameOver = false;
  std::string mainMenuLevelName = "StartMenu";
  const AudioClip* soundGameOver = nullptr;
  const AudioClip* soundCrash = nullptr;   // a road block ends the run
  const AudioClip* soundDeath = nullptr;   // the vehicle is destroyed
  const AudioClip* soundPause = nullptr;
  const AudioClip* soundResume = nullptr;
  std::string soundSourceTag = "GameController";
  Ref<SceneObject> soundSource;
  std::string confirmButton = "Submit";
  std::string pauseButton = "Pause";
  bool isPaused = false;
  int index = 0;
  bool buttonHold = false;
  float turnRangePlayer = 0;
  float currentTurnRange = 0;
  Ref<UiText> currentAmmo;
  std::vector<Ref<UiImage>> coolDownTimerImages;
  bool canSteer = false;
  float totalDistanceTravelled = 0;
  float highestDistanceTravlled = 0;
  int savedCoins = 0;
  Vec3 startDistance{0};
  bool hasTutorials = false;
  bool callTutorialsUI = false;
  float groupZombies = 1000;
  float standingBigZombies = 100;
  float runningBigZombies = 100;
  float civilianSpawnDistance = 20000;
  float climbingZombiesSpawnDistance = 25000;
  float bossZombieSpawningDistance = 1000;
  bool soundMuted = false;
  bool musicMuted = false;
  float launcherDistance = 50000;
  int textConv = 0;
  bool defaultCar = false;
  float modulusOFmax = 0;
  bool audioPlayed = false;
  const AudioClip* tireScreech = nullptr;
  bool showReviveButton = false;
  std::vector<Ref<AudioPlayer>> allSources;
  int amountToRevive = 0;
  Ref<UiText> scoreTextOnGMOpanel;
  Ref<UiButton> payToContinue;
  int currentSkulls = 0;
  Ref<SceneObject> newBestBadge;            // on the game-over screen: the run took the best runs' first place
  Ref<StreetDistricts> streetDistricts;     // the district the run ended in, for its best-runs row
  Ref<RunAdverts> adverts;                  // the placements asked for the road block's advert

  // [SECTION] steps
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroy() override;
  void OnDrawDebug(DebugDraw& draw) override;

  // [SECTION] steering
  void TurnDirection(float value);
  void SetSteeringBoolFalse();
  void SetZero();
  float GetTotalDistance() const { return totalDistanceTravelled; }
  BRXPlayer* GetPlayer() const { return playerObject.Get(); }
  void SetPlayer(BRXPlayer* player);
  // The run scene's garages say what the run drives: the vehicle they show (its player, handed
  // to the first frame) and the weapon model on it.
  void ShowsVehicle(BRXPlayer* player, int index);
  void ShowsWeapon(SceneObject* model, int index) { record_.CarriesWeapon(model, index); }
  const RunRecord& Record() const { return record_; }
  SceneObject* GetGroundObject() const { return groundObject.Get(); }
  int GetCurrentScore() const { return score; }
  // The run's one score, which it is paid and ranked by: once the game-over screen shows, the
  // score it shows (a contact after that still moves `score`, but not the run's result); before,
  // and again after a revive, the live score.
  int RunScore() const { return screenShown_ ? shownScore_ : score; }
  float GetModulusOfValues(float a, float b) const;
  Vec3 StartDistance() const { return startDistance; }
  void SetStartDistance(Vec3 at) { startDistance = at; }

  // [SECTION] spawning
  bool CanSpawnGroupZombies() const { return totalDistanceTravelled >= groupZombies; }
  bool CanSpawnStandingBossZombies() const { return totalDistanceTravelled >= standingBigZombies; }
  bool CanSpawnRunningBigZombies() const { return totalDistanceTravelled >= runningBigZombies; }
  bool CanSpawnCivilians() const { return totalDistanceTravelled >= civilianSpawnDistance; }
  bool CanSpawnClimbers() const { return totalDistanceTravelled >= climbingZombiesSpawnDistance; }
  void AlterSpawnGap(float gap) { spawnGapCount -= gap; }

  // [SECTION] vitals
  void ChangeHealth(float changeValue);
  void ChangeHealthPercentage(float percent);
  void ChangeFuel(float changeValue);
  void UpdateFuel();
  void ChangeScore(int changeValue);
  void LevelUp();
  void SetScoreMultiplier(int value) { scoreMultiplier = value; }
  void BounceOffRail();
  void UpdateCoolDownTimer();
  void StartShooting();
  void StopShooting();
  void FireLauncher();
  void EqUnEqLauncher();
  void AddAmmoToPlayer(int value);
  void KillOfClimbedZombies();
  bool MissileLauncherUnlocked() const { return !defaultCar && highestDistanceTravlled >= launcherDistance; }
  bool ElectrifyUnlocked() const { return !defaultCar && highestDistanceTravlled >= climbingZombiesSpawnDistance; }

  // [SECTION] game over
  Routine GameOver(float delay);
  void CallGameOver(bool value);
  void Ad();
  void TryAndRevive();
  void RevivePlayer(int value);
  void Rewiveplayer_AD();
  void Pause(bool showMenu);
  void Unpause();
  void Restart();
  void MainMenu();
  void MuteAndUnmuteAudio(bool value);
  // A hold keeps the run still without the pause screen (the continue countdown); pausing and
  // resuming inside it come back to the hold.
  void HoldRun();
  void ReleaseRun();
  bool RunHeld() const { return runHeld_; }
  void RedrawVitals();  // the health and fuel bars show the vehicle's values
  // Plays through the controller's own source, which stays audible while the street is quiet
  // (paused or over): the run's signals go here.
  void PlayOnce(const AudioClip* clip, bool resetPitch = false);

  BRX_NAMED_OPS(BRX_OP(BRXGameController, SetSteeringBoolFalse), BRX_OP(BRXGameController, SetZero),
                BRX_OP(BRXGameController, TurnDirection), BRX_OP(BRXGameController, AlterSpawnGap),
                BRX_OP(BRXGameController, ChangeHealth), BRX_OP(BRXGameController, ChangeHealthPercentage),
                BRX_OP(BRXGameController, ChangeFuel), BRX_OP(BRXGameController, UpdateFuel),
                BRX_OP(BRXGameController, ChangeScore), BRX_OP(BRXGameController, LevelUp),
                BRX_OP(BRXGameController, SetScoreMultiplier), BRX_OP(BRXGameController, BounceOffRail),
                BRX_OP(BRXGameController, UpdateCoolDownTimer), BRX_OP(BRXGameController, StartShooting),
                BRX_OP(BRXGameController, StopShooting), BRX_OP(BRXGameController, FireLauncher),
                BRX_OP(BRXGameController, EqUnEqLauncher), BRX_OP(BRXGameController, AddAmmoToPlayer),
                BRX_OP(BRXGameController, KillOfClimbedZombies),
                BRX_OP(BRXGameController, Ad), BRX_OP(BRXGameController, TryAndRevive),
                BRX_OP(BRXGameController, RevivePlayer), BRX_OP(BRXGameController, Rewiveplayer_AD),
                BRX_OP(BRXGameController, Unpause), BRX_OP(BRXGameController, Restart),
                BRX_OP(BRXGameController, MainMenu))

 private:
  // [SECTION] the frame
  void RollToStart(BRXPlayer* player, float dt);  // the start's run-up: rolling, not steered yet
  void GameOverKeys();                            // Confirm restarts, Pause leaves for the menu
  void Drive(BRXPlayer& player, float dt);        // forward, easing into the steering, edges, fuel
  void PauseKey();
  void FollowSteering(BRXPlayer* player);         // the look direction and the steering lean
  void ShowGun(BRXPlayer* player);                // ammunition and cool-down on the HUD
  void CountDistance(BRXPlayer* player);          // the distance label and the level-ups it earns

  void BuildPickList();
  void DeclareCounts();
  void ReviveRun();          // refill, back to running, clear the street
  void ShowContinuePanel();
  void SpawnStep();
  void Place(SceneObject& object) const;
  void Vibrate();
  void PlayDefaultAnimation(SceneObject* object);
  void LoadOrStay(const std::string& sceneName);
  void SaveBestDistance();  // "HighestDistance", when this run went further
  void NoteEndCause(EndCause cause);  // the first cause of this end
  void RecordRun(EndCause cause);     // the run's best-runs row, inside the batch of its other results

  bool runHeld_ = false;
  bool screenShown_ = false;  // the game-over screen shows shownScore_
  int shownScore_ = 0;
  RunRecord record_;
  // Distance at the last level-up, gap-cut and boss test (none yet: the first frame counts).
  float levelUpCheckedAt_ = std::numeric_limits<float>::quiet_NaN();
  float gapCutCheckedAt_ = std::numeric_limits<float>::quiet_NaN();
  float bossCheckedAt_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace Brixvale
