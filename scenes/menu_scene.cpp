#include "scenes/menu_scene.h"

#include "core/canvas.h"
#include "core/audio_player.h"
#include "core/camera.h"
#include "core/camera_framing.h"
#include "core/engine.h"
#include "core/event_system.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "menu/text_size_canvas.h"
#include "menu/toggle_audio.h"
#include "scenes/boot_scene.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using kit::Rgb;

void BuildMenuScene(Scene& scene, const SceneSettings& settings) {
  // [SECTION] the showroom the garages stand in
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.SetPosition({0.4f, 2.6f, -9.6f});
  camera.SetEulerAngles({10, 0, 0});
  auto& lens = camera.Add<Camera>();
  lens.fieldOfView = 50;
  lens.farClip = 60;
  lens.skyTop = Rgb(0.08f, 0.09f, 0.13f);
  lens.skyHorizon = Rgb(0.22f, 0.2f, 0.22f);
  // Upright, the stage stands above the garage's panel: the camera steps back from it, centred
  // on it and looking down so that the turntable sits in the upper half, whole at 3 : 4 and 9 : 16.
  auto& framing = camera.Add<CameraFraming>();
  framing.portraitFieldOfView = 60;
  framing.movesInPortrait = true;
  framing.portraitPosition = {2.9f, 3.5f, -10.6f};
  framing.portraitAngles = {27.8f, 0, 0};
  SceneObject& room = scene.CreateObject("Showroom");
  kit::Box(room, "Floor", {0, -0.05f, 4}, {30, 0.1f, 30}, Rgb(0.17f, 0.17f, 0.19f));
  kit::Box(room, "BackWall", {0, 4, 8}, {30, 8, 0.2f}, Rgb(0.24f, 0.22f, 0.23f));
  kit::Box(room, "WallBand", {0, 1.2f, 7.88f}, {30, 0.5f, 0.05f}, Rgb(0.95f, 0.45f, 0.15f)).Get<MeshRenderer>()->emissive = true;
  for (int i = 0; i < 7; ++i)
    kit::Box(room, "Panel", {-6.0f + i * 3.4f, 3.6f, 7.85f}, {3.0f, 2.6f, 0.05f}, Rgb(0.3f, 0.28f, 0.3f));
  kit::Shape(room, "Spot", MeshRenderer::Mesh::Cylinder, {2.9f, 0.005f, 0.4f}, {7.5f, 0.01f, 7.5f}, Rgb(1, 0.95f, 0.8f, 0.1f))
      .Get<MeshRenderer>()
      ->emissive = true;

  // [SECTION] sound: the tagged sources the settings mute
  SceneObject& sound = scene.CreateObject("SoundSource");
  sound.SetTag("Sound");
  auto& effects = sound.Add<AudioPlayer>();
  SceneObject& music = scene.CreateObject("MusicSource");
  music.SetTag("Music");
  auto& track = music.Add<AudioPlayer>();
  track.clip = &sounds::kMenuMusic;
  track.loop = true;
  track.music = true;
  track.volume = 0.9f;  // its body near −21 dBFS RMS, well under a click's peak
  track.playOnEnable = true;
  auto& events = scene.CreateObject("EventSystem").Add<EventSystem>();

  // [SECTION] the menu's behaviours
  SceneObject& controller = scene.CreateObject("MenuController");
  auto& game = controller.Add<GameManager>();
  game.inMenu = true;
  game.loadingBarSeconds = 0.7f;
  auto& buySound = controller.Add<AudioPlayer>();
  buySound.clip = &sounds::kPurchase;
  game.onBuy = buySound;
  auto& panels = controller.Add<MenuManager>();
  controller.Add<ToggleAudio>().inmenu = true;

  menu_parts::Menu m;
  m.scene = &scene;
  m.game = &game;
  m.panels = &panels;
  m.sound = &effects;
  m.canvas = &kit::Canvas(scene, "MenuCanvas");
  m.canvas->Get<Canvas>()->minimumSize = kit::kReferenceSize;  // laid out for the reference: scaled down, never cut
  m.canvas->Get<Canvas>()->portraitMinimumSize = menu_parts::kPortraitRoom;
  m.canvas->Add<TextSizeCanvas>().scaleLayout = false;  // laid out to the edge: only the texts grow
  m.timeServer = !settings.webTime ? "" : settings.timeServer.empty() ? kTimeServer : settings.timeServer;
  m.services = settings.services;
  m.appStart = scene.GetEngine().ActiveSceneName() == kBootSceneName;  // the scene this one replaces
  menu_parts::BuildMainPanel(m);
  menu_parts::BuildGarages(m);
  menu_parts::BuildSpin(m);
  menu_parts::BuildDailyRewards(m);
  menu_parts::BuildBestRuns(m);
  menu_parts::BuildFirstStart(m);
  menu_parts::BuildServices(m);
  // After a dialog closes, the keys come back to PLAY.
  if (SceneObject* panel = panels.menuPanel.Get()) events.firstSelected = panel->FindChild("Play");
}
