#include "scenes/run_scene.h"

#include "actors/camera_lift.h"
#include "core/audio_player.h"
#include "core/camera.h"
#include "core/camera_framing.h"
#include "core/engine.h"
#include "core/event_system.h"
#include "core/particle_emitter.h"
#include "core/physics.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "devaids/distance_between.h"
#include "devaids/gismosas.h"
#include "menu/add_audio_source.h"
#include "menu/environment_picker.h"
#include "menu/game_manager.h"
#include "menu/toggle_audio.h"
#include "menu/vehicle_selection.h"
#include "progress/loadout.h"
#include "run/brx_game_controller.h"
#include "run/brx_play_sound.h"
#include "run/camera_shake.h"
#include "run/run_music.h"
#include "run/street_districts.h"
#include "run/timed_destroy.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"
#include "services/ad_manager.h"
#include "services/ads.h"

using namespace run_tuning;
using kit::Rgb;

void BuildRunScene(Scene& scene, const SceneSettings& settings) {
  scene.GetEngine().Tape().MarkRunScene(scene);  // recorded, or a replay's saved values in place first
  Physics& physics = scene.GetEngine().GetPhysics();
  // Road objects never need each other's contacts; the detector sees zombies only; projectiles
  // fly out of the vehicle and through the detector.
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kLayerZombie) physics.SetLayerCollision(kLayerDetector, layer, false);
  for (auto [a, b] : {std::pair{kLayerZombie, kLayerZombie}, std::pair{kLayerRoad, kLayerRoad},
                      std::pair{kLayerZombie, kLayerRoad}, std::pair{kLayerProjectile, kLayerPlayer},
                      std::pair{kLayerProjectile, kLayerProjectile}})
    physics.SetLayerCollision(a, b, false);
  for (int layer = 0; layer < 32; ++layer) physics.SetLayerCollision(kLayerScenery, layer, false);

  // [SECTION] the controller's object
  SceneObject& controllerObject = scene.CreateObject("GameController");
  controllerObject.SetTag("GameController");
  auto& c = controllerObject.Add<Brixvale::BRXGameController>();
  auto& garage = controllerObject.Add<VehicleSelection>();
  garage.inMenu = false;
  controllerObject.Add<GameManager>().inMenu = false;
  auto& oneShots = controllerObject.Add<Brixvale::BRXPlaySound>();
  oneShots.playOnStart = false;
  controllerObject.Add<AudioPlayer>();
  controllerObject.Add<AddAudioSource>().quietWhileStopped = false;  // the run's signals follow the sound setting

  controllerObject.Add<ToggleAudio>().inmenu = false;  // hands the mute settings to the controller
  // The rewarded adverts: the game-over screen wires the wallet and its reward buttons into it.
  controllerObject.Add<Ad_Manager>().bRXGameController = c;
  c.adverts = scene.CreateObject("Ads").Add<Ads>();  // asked for the road block's interstitial

  SceneObject& sound = scene.CreateObject("SoundSource");
  sound.SetTag("Sound");
  c.allSources.emplace_back(sound.Add<AudioPlayer>());
  sound.Add<AddAudioSource>();  // quiet while the run is paused or over
  // The street look chosen in the menu holds for the whole run, and its piece with it.
  const auto look = static_cast<run_parts::StreetLook>(Loadout::ChosenStreet(scene.GetEngine().Tape().RunPrefs()));
  SceneObject& music = scene.CreateObject("MusicSource");
  music.SetTag("Music");
  auto& track = music.Add<AudioPlayer>();
  track.music = true;
  track.volume = kMusicVolume;
  auto& soundtrack = music.Add<Brixvale::RunMusic>();
  soundtrack.drive = look == run_parts::StreetLook::NightDistrict ? &sounds::kNightMusic : &sounds::kMusic;
  soundtrack.sting = &sounds::kGameOverSting;
  soundtrack.bed = &sounds::kGameOverBed;
  soundtrack.controller = c;
  scene.CreateObject("EventSystem").Add<EventSystem>();

  // [SECTION] street, camera, vehicles
  // Built after the controller, whose late frame moves the street before the districts dress it.
  SceneObject& street = run_parts::BuildStreet(scene, look, settings.runStartAhead);
  c.groundObject = street;
  c.groundRepeatDistance = kTileLength;
  c.streetDistricts = street.Get<Brixvale::StreetDistricts>();
  SceneObject& rig = scene.CreateObject("CameraRig");
  // The mount turns about the vehicle to lift the view over climbers; the camera shakes on it.
  SceneObject& mount = scene.CreateObject("CameraMount", &rig);
  mount.Add<CameraLift>();
  SceneObject& camera = scene.CreateObject("Main Camera", &mount);
  camera.SetTag("MainCamera");
  camera.SetLocalPosition({0, 4.4f, -7.8f});
  camera.SetLocalEulerAngles({17, 0, 0});
  auto& lens = camera.Add<Camera>();
  lens.fieldOfView = 60;
  lens.farClip = 90;
  // Upright, a wider view: the street's width stays in sight and the vehicle rides higher, clear of
  // the controls along the bottom. It stays on its mount, which moves with the vehicle.
  camera.Add<CameraFraming>().portraitFieldOfView = 78;  // degrees, vertical
  run_parts::LightStreet(street, lens);
  camera.Add<CameraShake>();
  // The edge spark rides with the rig: its particle sits on the right edge, mirrored for the left.
  SceneObject& spark = scene.CreateObject("EdgeSpark", &rig);
  spark.SetLocalPosition({0, 0.4f, 0.8f});
  SceneObject& particle = scene.CreateObject("Particle", &spark);
  particle.SetLocalPosition({kStreetEdge + 0.5f, 0, 0});
  auto& sparks = particle.Add<ParticleEmitter>();
  sparks.color = Rgb(1, 0.85f, 0.3f);
  sparks.size = 0.08f;
  sparks.speed = 5;
  c.streetEdgeEffect = spark;
  // Level-design aids on the rig (F4 or --debug-shapes): the line where road objects appear, and
  // how far ahead of the vehicle that is.
  SceneObject& spawnLine = scene.CreateObject("SpawnLine", &rig);
  spawnLine.SetLocalPosition({0, 0.05f, kSpawnOffset});
  auto& across = spawnLine.Add<Gismosas>();
  across.direction = {1, 0, 0};
  across.range = kStreetEdge;
  across.color = Rgb(1, 0.9f, 0.2f);
  auto& ahead = spawnLine.Add<DistanceBetween>();
  ahead.p1 = rig;
  ahead.p2 = spawnLine;
  ahead.color = Rgb(0.2f, 0.8f, 1);
  ahead.radius = 0.3f;
  ahead.range = 0.5f;

  const run_parts::Armoury armoury = run_parts::BuildArmoury(scene);
  for (const auto& v : run_parts::BuildVehicles(scene, armoury)) garage.vehicles.push_back(v);
  c.readyGoEffect = &scene.AddTemplate("ReadyGo", [](SceneObject& root) {
    auto& go = root.Add<ParticleEmitter>();
    go.color = Rgb(0.4f, 1, 0.4f);
    go.burst = 40;
    go.speed = 3;
    go.playOnEnable = true;
    auto& s = root.Add<Brixvale::BRXPlaySound>();
    s.sound = &sounds::kReadyGo;
    s.Clips = {};
    root.Add<Brixvale::TimedDestroy>().seconds = 2;
  });

  // [SECTION] road objects
  run_parts::BuildHitEffects(scene, run_parts::BuildPool(scene));
  run_parts::SetSpawnLists(scene, c);
  run_parts::BuildPavementCrowd(scene);

  // [SECTION] the controller's values
  c.streetEdge = kStreetEdge;
  c.streetEdgeDamage = kEdgeDamage;
  c.streetEdgeSound = &sounds::kEdgeHit;
  c.obstaclesSpawnOffset = kSpawnOffset;
  c.spawnGap = kSpawnGap;
  c.spawnPickupRate = kPickupEvery;
  c.levelUpEvertDistance = kLevelUpDistance;
  c.levelUpSpeedIncrease = kLevelUpSpeed;
  c.runningBigZombies = kBossPeriod;
  c.bossZombieSpawningDistance = kBossFrom;
  c.groupZombies = kHordesFrom;
  c.standingBigZombies = kStandingBigFrom;
  c.civilianSpawnDistance = kCiviliansFrom;
  c.climbingZombiesSpawnDistance = kClimbersFrom;
  c.launcherDistance = kLauncherFrom;
  c.loseHealthDelay = kDamageGrace;
  c.amountToRevive = kRevivePrice;
  c.mainMenuLevelName = kStartMenu;
  c.soundGameOver = &sounds::kGameOver;
  c.soundCrash = &sounds::kCrash;
  c.soundDeath = &sounds::kVehicleDeath;
  c.soundPause = &sounds::kPause;
  c.soundResume = &sounds::kResume;
  c.tireScreech = &sounds::kTireScreech;
  run_parts::BuildScreens(scene, c);
  run_parts::BuildDamageFlash(scene);
}
