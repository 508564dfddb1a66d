// The run's screens: the HUD with its steering controls, pause, game over with the coin wallet and
// the rewarded-advert controls, the continue countdown after a revive, and the tutorial.
#include "combat/control_states.h"
#include "combat/fire_control.h"
#include "combat/ui_manager.h"
#include "core/animator_ref.h"
#include "core/canvas.h"
#include "core/event_hook.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_modal.h"
#include "core/ui_press_guard.h"
#include "core/ui_rect.h"
#include "menu/coin_collector.h"
#include "menu/run_payout.h"
#include "menu/text_size_canvas.h"
#include "run/armed_only.h"
#include "run/brx_game_controller.h"
#include "run/brx_get_high_score.h"
#include "run/brx_load_level.h"
#include "run/brx_select_button.h"
#include "run/button_hotkey.h"
#include "run/continue_countdown.h"
#include "run/end_cause_label.h"
#include "run/hud_warnings.h"
#include "run/palette_tint.h"
#include "run/replay_panel.h"
#include "run/road_block_warning.h"
#include "run/run_tally.h"
#include "run/steering_control.h"
#include "run/watch_replay.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"
#include "services/ad_manager.h"

using namespace run_tuning;
using kit::Rgb;
using Brixvale::BRXGameController;
using Role = ColourPalette::Role;

namespace {

constexpr Vec4 kPanel = Rgb(0.05f, 0.06f, 0.08f, 0.82f);
constexpr Vec4 kGreen = Rgb(0.18f, 0.6f, 0.28f);
constexpr Vec4 kBlue = Rgb(0.2f, 0.4f, 0.75f);
constexpr Vec4 kGrey = Rgb(0.35f, 0.35f, 0.38f);
constexpr Vec4 kGold = Rgb(0.85f, 0.65f, 0.15f);
constexpr Vec4 kAdvert = Rgb(0.48f, 0.3f, 0.78f);  // controls that play a rewarded video

// The reward types of the advert controls.
constexpr int kRewardCoins = 0;
constexpr int kRewardRevive = 1;
constexpr int kRewardDoubleCoins = 2;

// Where a button sits on a screen taller than wide, its caption resized with it.
void Upright(UiButton& b, Vec2 anchor, Vec2 at, Vec2 size) {
  kit::Portrait(b, anchor, at, size);
  if (SceneObject* caption = b.Owner().FindChild("Caption")) kit::Portrait(*caption, {0.5f, 0.5f}, {0, 0}, size);
}

// A button that clicks, waits and then loads (sceneName) or restarts (empty).
UiButton& LoadButton(SceneObject& parent, const char* name, Vec2 at, const char* caption, Vec4 color,
                     const char* sceneName) {
  UiButton& b = kit::Button(parent, name, {0.5f, 0.5f}, at, {260, 64}, caption, color);
  auto& load = b.Owner().Add<Brixvale::BRXLoadLevel>();
  load.soundLoad = &sounds::kButtonClick;
  load.loadDelay = 0.6f;
  if (sceneName) {
    load.sceneName = sceneName;
    b.onClick.Add(load, &Brixvale::BRXLoadLevel::LoadLevel);
  } else {
    b.onClick.Add(load, &Brixvale::BRXLoadLevel::RestartLevel);
  }
  return b;
}

// Every element keeps to its corner or edge; the canvas keeps at least kHudRoom units, the room
// the three top groups and the two bottom stacks need side by side, so no window shape, from
// portrait phones to 21:9, lets one cover another.
constexpr Vec2 kHudRoom{720, 600};

// A gauge's icon at the left end of its bar, the fill moved over to make room: the bars read by
// their shape as well as by caption and colour.
void GaugeIcon(UiImage& fill, const char* picture) {
  SceneObject& back = *fill.Owner().Parent();
  const float side = back.Get<UiRect>()->sizeDelta.y - 4;
  auto& icon = *kit::Panel(back, "Icon", {0, 0.5f}, {2 + side / 2, 0}, {side, side}, Rgb(1, 1, 1, 0.9f)).Get<UiImage>();
  icon.picture = picture;
  icon.raycastTarget = false;
  UiRect& rect = *fill.Get<UiRect>();
  rect.sizeDelta = {-(side + 4) - 3, -6};
  rect.anchoredPosition = {(side + 4 - 3) / 2, 0};
}

// A warning strip under the distance: an icon and its words, in the warning colour.
SceneObject& Warning(SceneObject& parent, const char* name, float y, const char* picture, const char* text,
                     Brixvale::PaletteTint& tint) {
  SceneObject& strip = kit::Panel(parent, name, {0.5f, 1}, {0, y}, {200, 22}, Rgb(0, 0, 0, 0.6f));
  strip.Get<UiImage>()->raycastTarget = false;
  auto& icon = *kit::Panel(strip, "Icon", {0, 0.5f}, {12, 0}, {18, 18}, Rgb(1, 1, 1)).Get<UiImage>();
  icon.picture = picture;
  icon.raycastTarget = false;
  UiText& words = kit::Label(strip, "Text", {0.5f, 0.5f}, {10, 0}, {172, 22}, text, 16);
  words.overflow = UiText::Overflow::Shrink;
  tint.Tint(Role::Warning, icon).Tint(Role::Warning, words);
  strip.SetActive(false);
  return strip;
}

// The warnings' slots, top to bottom under the distance; the no-ammunition prompt takes the last,
// a double one. Packed tight: at the HUD's smallest room the prompt's lower edge stays just clear
// of the launcher's controls.
constexpr float kWarningTop = -102, kWarningStep = 24, kNoAmmoY = kWarningTop - 3 * kWarningStep - 37;
// Upright, ROCKET stands over FIRE (whose top is at 391) and LAUNCH over ROCKET.
constexpr float kRocketUprightY = 461;

void Hud(Scene& scene, BRXGameController& c) {
  SceneObject& hud = kit::Canvas(scene, "GameCanvas");
  hud.Get<Canvas>()->minimumSize = kHudRoom;
  hud.Add<TextSizeCanvas>();
  auto& tint = hud.Add<Brixvale::PaletteTint>();
  c.gameCanvas = hud;

  // Top left: the score.
  SceneObject& scoreBox = kit::Panel(hud, "ScoreBox", {0, 1}, {126, -52}, {220, 72}, Rgb(0, 0, 0, 0.35f));
  scoreBox.Get<UiImage>()->raycastTarget = false;
  kit::Label(scoreBox, "ScoreCaption", {0, 1}, {48, -16}, {80, 22}, "SCORE", 16, UiText::Align::Left).color = Rgb(1, 1, 1, 0.7f);
  UiText& score = kit::Label(scoreBox, "TextScore", {0.5f, 0}, {0, 24}, {200, 40}, "0", 38, UiText::Align::Right);
  score.Owner().Add<AnimatorRef>().defaultState = "Pulse";
  c.scoreText = score.Owner();

  // Top centre: the distance.
  UiText& distance = kit::Label(hud, "TextDistance", {0.5f, 1}, {0, -40}, {200, 52}, "0", 44);
  c.distanceText = distance;
  kit::Label(hud, "DistanceCaption", {0.5f, 1}, {0, -78}, {200, 22}, "METRES", 18).color = Rgb(1, 1, 1, 0.7f);

  // Top right: the bars, each with its caption on its left, and the pause control under them.
  auto caption = [](SceneObject& parent, const char* name, float y, const char* text) {
    kit::Label(parent, name, {1, 1}, {-212, y}, {56, 24}, text, 18, UiText::Align::Right);
  };
  caption(hud, "HealthCaption", -32, "HP");
  UiImage& health = kit::Bar(hud, "HealthBar", {1, 1}, {-96, -32}, {160, 24}, ColourPalette::Of(Role::HealthBar, false));
  GaugeIcon(health, "icon_health");
  tint.Tint(Role::HealthBar, health);
  health.Owner().Add<AnimatorRef>().defaultState = "Flash";
  c.healthCanvas = health.Owner();
  caption(hud, "FuelCaption", -64, "FUEL");
  UiImage& fuel = kit::Bar(hud, "FuelBar", {1, 1}, {-96, -64}, {160, 24}, ColourPalette::Of(Role::FuelBar, false));
  GaugeIcon(fuel, "icon_fuel");
  tint.Tint(Role::FuelBar, fuel);
  fuel.Owner().Add<AnimatorRef>().defaultState = "Flash";
  c.fuelCanvas = fuel.Owner();
  // The gun's gauges: the overheat cool-down and the rounds left (shown with a gun only).
  SceneObject& gauges = scene.CreateObject("GunGauges", &hud);
  gauges.Add<UiRect>().Stretch();
  caption(gauges, "HeatCaption", -94, "HEAT");
  UiImage& cool = kit::Bar(gauges, "CoolDownBar", {1, 1}, {-96, -94}, {160, 18}, ColourPalette::Of(Role::HeatBar, false));
  GaugeIcon(cool, "icon_heat");
  tint.Tint(Role::HeatBar, cool);
  cool.Owner().Parent()->Add<Brixvale::ArmedOnly>();  // no chosen weapon, no gauges (the bar with its backing)
  cool.SetFillAmount(0);
  c.coolDownTimerImages.emplace_back(cool);
  caption(gauges, "AmmoCaption", -122, "AMMO");
  c.currentAmmo = kit::Label(gauges, "TextAmmo", {1, 1}, {-96, -122}, {160, 26}, "", 22, UiText::Align::Right);
  c.currentAmmo->Owner().Add<Brixvale::ArmedOnly>();
  tint.Tint(Role::AmmoReadout, *c.currentAmmo.Get());
  auto& rounds = *kit::Panel(c.currentAmmo->Owner(), "Icon", {0, 0.5f}, {11, 0}, {20, 20}, Rgb(1, 1, 1, 0.9f)).Get<UiImage>();
  rounds.picture = "icon_ammo";
  rounds.raycastTarget = false;
  for (const char* name : {"HeatCaption", "AmmoCaption"}) gauges.FindChild(name)->Add<Brixvale::ArmedOnly>();

  UiButton& pause = kit::Button(hud, "PauseButton", {1, 1}, {-48, -176}, {64, 64}, "II", kGrey);
  pause.onClick.Add(c, &BRXGameController::Pause, true);

  // Top centre, under the distance: the warnings, each in words with its icon.
  SceneObject& warnings = scene.CreateObject("Warnings", &hud);
  warnings.Add<UiRect>().Stretch();
  auto& says = warnings.Add<Brixvale::HudWarnings>();
  says.hit = Warning(warnings, "Hit", kWarningTop, "icon_hit", "HIT", tint);
  says.lowHealth = Warning(warnings, "LowHealth", kWarningTop - kWarningStep, "icon_health", "LOW HEALTH", tint);
  says.lowFuel = Warning(warnings, "LowFuel", kWarningTop - 2 * kWarningStep, "icon_fuel", "LOW FUEL", tint);
  says.overheated = Warning(warnings, "Overheated", kWarningTop - 3 * kWarningStep, "icon_heat", "OVERHEATED", tint);

  // Under the score: a road block out on the street ahead, and where it stands. Its own place, as
  // the column under the distance is full at the HUD's smallest room.
  SceneObject& lookout = scene.CreateObject("RoadBlockWarning", &hud);
  lookout.SetTag("RoadBlockWarning");
  lookout.Add<UiRect>().Stretch();
  auto& roadBlock = lookout.Add<Brixvale::RoadBlockWarning>();
  roadBlock.reach = kRoadBlockWarningReach;
  SceneObject& sign = kit::Panel(lookout, "Strip", {0, 1}, {126, -120}, {220, 52}, Rgb(0, 0, 0, 0.7f));
  sign.Get<UiImage>()->raycastTarget = false;
  auto& icon = *kit::Panel(sign, "Icon", {0, 0.5f}, {20, 0}, {28, 28}, Rgb(1, 1, 1)).Get<UiImage>();
  icon.picture = "icon_warning";
  icon.raycastTarget = false;
  UiText& what = kit::Label(sign, "Text", {0.5f, 1}, {18, -14}, {176, 24}, "ROAD BLOCK AHEAD", 18);
  what.overflow = UiText::Overflow::Shrink;
  UiText& where = kit::Label(sign, "Where", {0.5f, 0}, {18, 13}, {176, 20}, "IN YOUR PATH", 15);
  where.overflow = UiText::Overflow::Shrink;
  tint.Tint(Role::Warning, icon).Tint(Role::Warning, what).Tint(Role::Warning, where);
  sign.SetActive(false);
  roadBlock.strip = sign;
  roadBlock.where = where;

  // Steering: the lower left and right of the screen, held down to steer; they start above the
  // bottom banner's 50-unit strip, so on a narrow portrait screen the advert covers neither.
  struct Side {
    const char* name;
    float direction;
    Vec2 anchor, at;
    const char* caption;
  };
  for (const Side& s : {Side{"SteerLeft", -1, {0, 0}, {170, 140}, "<"}, Side{"SteerRight", 1, {1, 0}, {-170, 140}, ">"}}) {
    UiButton& b = kit::Button(hud, s.name, s.anchor, s.at, {300, 160}, s.caption, Rgb(1, 1, 1, 0.12f));
    b.Owner().Add<Brixvale::SteeringControl>().direction = s.direction;
  }
}

// A lock overlay that covers a control (and takes its touches) until its unlock comes: the
// control's name under a padlock, and two lines on how it unlocks, which the combat controls
// write ("Reason", "Figure").
SceneObject& Lock(SceneObject& over, const char* name, const char* controlName) {
  SceneObject& lock = kit::FullPanel(over, name, Rgb(0.07f, 0.07f, 0.09f, 1));
  const float width = over.Get<UiRect>()->sizeDelta.x - 10;
  auto& padlock = *kit::Panel(lock, "Padlock", {0.5f, 1}, {0, -20}, {24, 24}, Rgb(1, 1, 1, 0.8f)).Get<UiImage>();
  padlock.picture = "lock";
  padlock.raycastTarget = false;
  kit::Label(lock, "Name", {0.5f, 1}, {0, -46}, {width, 22}, controlName, 18).color = Rgb(1, 1, 1, 0.55f);
  UiText& reason = kit::Label(lock, "Reason", {0.5f, 0}, {0, 42}, {width, 20}, "", 16);
  reason.overflow = UiText::Overflow::Shrink;
  UiText& figure = kit::Label(lock, "Figure", {0.5f, 0}, {0, 20}, {width, 24}, "", 18);
  figure.overflow = UiText::Overflow::Shrink;
  figure.color = kGold;
  return lock;
}

// A cool-down image over a control: its fill is the time still to wait.
UiImage& CoolDown(SceneObject& over, const char* name) {
  SceneObject& o = kit::FullPanel(over, name, Rgb(0, 0, 0, 0.55f));
  auto& image = *o.Get<UiImage>();
  image.fillMethod = UiImage::Fill::Vertical;
  image.raycastTarget = false;
  image.SetFillAmount(0);
  return image;
}

// A combat control's hotkey, and the lock overlay that blocks touch and key alike.
SceneObject& Guard(UiButton& control, const char* inputButton, const char* lockName, const char* controlName) {
  auto& key = control.Owner().Add<Brixvale::ButtonHotkey>();
  key.inputButton = inputButton;
  SceneObject& lock = Lock(control.Owner(), lockName, controlName);
  key.blockedBy.emplace_back(lock);
  return lock;
}

// A control's caption moved up, with a line under it that says whether it can be used now.
UiText& StateLine(UiButton& control, float fontSize) {
  const Vec2 size = control.Get<UiRect>()->sizeDelta;
  const float line = fontSize + 8;  // the state's strip along the bottom
  if (SceneObject* caption = control.Owner().FindChild("Caption"))
    caption->Get<UiRect>()->Place({0.5f, 0.5f}, {0, line / 2}, {size.x, size.y - line});
  UiText& state = kit::Label(control.Owner(), "State", {0.5f, 0}, {0, fontSize + 4}, {size.x - 10, fontSize + 6}, "READY", fontSize);
  state.overflow = UiText::Overflow::Shrink;
  return state;
}

void CombatControls(Scene& scene, BRXGameController& c) {
  SceneObject& hud = *c.gameCanvas.Get();
  auto& tint = *hud.Get<Brixvale::PaletteTint>();
  SceneObject& combat = scene.CreateObject("CombatControls", &hud);
  combat.Add<UiRect>().Stretch();
  auto& ui = combat.Add<UImanager>();
  auto& states = combat.Add<ControlStates>();

  // Shoot: held down to fire, or pressed on and off, as the settings say (F / Left Ctrl / pad X).
  SceneObject& shootPanel = scene.CreateObject("ShootPanel", &combat);
  shootPanel.Add<UiRect>().Stretch();
  ui.shootPanel = shootPanel;
  // Bottom corners, over the steering: FIRE on the right with the launcher beside it (LAUNCH
  // further in while equipped), ZAP on the left.
  // Upright, the launcher's two stand in a column over FIRE: the middle of the screen, where the
  // vehicle is, stays clear.
  UiButton& shoot = kit::Button(shootPanel, "Shoot", {1, 0}, {-110, 316}, {150, 150}, "FIRE", Rgb(0.85f, 0.3f, 0.15f, 0.85f));
  auto& trigger = shoot.Owner().Add<FireControl>();
  shoot.onPressed.Add(trigger, &FireControl::Press);
  shoot.onReleased.Add(trigger, &FireControl::Release);
  tint.Tint(Role::Fire, *shoot.Get<UiImage>());
  states.fire = StateLine(shoot, 18);
  ui.shootLock = Guard(shoot, "Fire1", "ShootLock", "FIRE");
  trigger.lock = ui.shootLock;

  // The missile launcher: equip (E / right shoulder), then fire from its panel.
  UiButton& equip = kit::Button(combat, "LauncherEquip", {1, 0}, {-275, 301}, {120, 120}, "ROCKET", Rgb(0.3f, 0.45f, 0.25f, 0.85f));
  kit::Portrait(equip, {1, 0}, {-110, kRocketUprightY}, {120, 120});
  equip.onClick.Add(c, &BRXGameController::EqUnEqLauncher);
  ui.launcherEquipButton = equip;
  ui.launcherCoolDownImg = CoolDown(equip.Owner(), "Reload");
  tint.Tint(Role::Launcher, *equip.Get<UiImage>());
  states.launcher = StateLine(equip, 16);
  states.launcherButton = equip;
  ui.missileLauncherLock = Guard(equip, "Fire2", "LauncherLock", "ROCKET");
  SceneObject& launcherPanel = scene.CreateObject("LauncherPanel", &combat);
  launcherPanel.Add<UiRect>().Stretch();
  UiButton& fire = kit::Button(launcherPanel, "FireMissile", {1, 0}, {-410, 301}, {120, 120}, "LAUNCH", Rgb(0.9f, 0.55f, 0.1f, 0.9f));
  kit::Portrait(fire, {1, 0}, {-110, kRocketUprightY + 130}, {120, 120});
  fire.onClick.Add(c, &BRXGameController::FireLauncher);
  fire.onClick.Add(c, &BRXGameController::EqUnEqLauncher);  // one missile, then the panel goes
  fire.Owner().Add<Brixvale::ButtonHotkey>().inputButton = "Jump";
  tint.Tint(Role::Launch, *fire.Get<UiImage>());
  launcherPanel.SetActive(false);
  ui.launcherPanel = launcherPanel;
  states.launcherPanel = launcherPanel;

  // The electric shock (Q / left shoulder).
  UiButton& zap = kit::Button(combat, "Electrify", {0, 0}, {110, 316}, {150, 150}, "ZAP", Rgb(0.25f, 0.45f, 0.9f, 0.85f));
  zap.onClick.Add(c, &BRXGameController::KillOfClimbedZombies);
  ui.electricCoolButton = zap;
  ui.electricCooler = CoolDown(zap.Owner(), "Cooler");
  tint.Tint(Role::Shock, *zap.Get<UiImage>());
  states.shock = StateLine(zap, 18);
  states.shockButton = zap;
  ui.electrifyLock = Guard(zap, "Fire3", "ElectrifyLock", "ZAP");

  // Out of ammunition: a prompt with its own close control, in the warnings' last slot under the
  // distance, clear of the controls' stacks at any window shape.
  SceneObject& prompt = kit::Panel(combat, "NoAmmoPrompt", {0.5f, 1}, {0, kNoAmmoY}, {220, 48}, Rgb(0.1f, 0.05f, 0.05f, 0.9f));
  auto& icon = *kit::Panel(prompt, "Icon", {0, 1}, {12, -12}, {18, 18}, Rgb(1, 1, 1)).Get<UiImage>();
  icon.picture = "icon_ammo";
  icon.raycastTarget = false;
  UiText& says = kit::Label(prompt, "Text", {0, 1}, {98, -13}, {150, 22}, "OUT OF AMMO", 17);
  says.overflow = UiText::Overflow::Shrink;
  tint.Tint(Role::Warning, says).Tint(Role::Warning, icon);
  kit::Label(prompt, "Hint", {0, 0}, {90, 12}, {172, 20}, "pick up ammo crates", 16).overflow = UiText::Overflow::Shrink;
  UiButton& close = kit::Button(prompt, "Close", {1, 0.5f}, {-21, 0}, {36, 44}, "OK", Rgb(0.35f, 0.35f, 0.4f));
  close.onClick.Add(prompt, &SceneObject::SetActive, false);
  prompt.SetActive(false);
  ui.noAmmoPromptPanel = prompt;

  SceneObject& blocker = kit::FullPanel(combat, "InputBlock", Rgb(0, 0, 0, 0));
  blocker.SetActive(false);
  ui.blockInput = blocker;
  ui.gunGauges = hud.Find("GunGauges");
}

void PauseScreen(Scene& scene, BRXGameController& c) {
  SceneObject& canvas = kit::Canvas(scene, "PauseCanvas", 8);  // over the continue countdown too
  canvas.Get<Canvas>()->minimumSize = {460, 490};
  canvas.Add<TextSizeCanvas>();
  c.pauseCanvas = canvas;
  kit::FullPanel(canvas, "Dim", Rgb(0, 0, 0, 0.55f));
  SceneObject& box = kit::Panel(canvas, "Box", {0.5f, 0.5f}, {0, 0}, {420, 450}, kPanel);
  kit::Label(box, "Title", {0.5f, 1}, {0, -46}, {400, 60}, "PAUSED", 48);
  // The HUD hides while paused: the run so far, in its place.
  auto& tally = box.Add<Brixvale::RunTally>();
  kit::Label(box, "ScoreCaption", {0.5f, 1}, {-100, -100}, {180, 22}, "SCORE", 16).color = Rgb(1, 1, 1, 0.7f);
  tally.score = kit::Label(box, "Score", {0.5f, 1}, {-100, -132}, {180, 40}, "0", 34);
  kit::Label(box, "DistanceCaption", {0.5f, 1}, {100, -100}, {180, 22}, "METRES", 16).color = Rgb(1, 1, 1, 0.7f);
  tally.distance = kit::Label(box, "Distance", {0.5f, 1}, {100, -132}, {180, 40}, "0", 34);
  UiButton& resume = kit::Button(box, "Resume", {0.5f, 0.5f}, {0, 20}, {260, 64}, "RESUME", kGreen);
  resume.onClick.Add(c, &BRXGameController::Unpause);
  LoadButton(box, "Restart", {0, -60}, "RESTART", kBlue, nullptr);
  LoadButton(box, "Menu", {0, -140}, "MENU", kGrey, kStartMenu);
  box.Add<Brixvale::BRXSelectButton>().selectedButton = resume.Owner();
  box.Add<UiModal>().firstSelected = resume.Owner();
}

// Top right of the result: the run just finished, again.
void WatchReplayButton(SceneObject& base) {
  UiButton& watch = kit::Button(base, "WatchReplay", {1, 1}, {-110, -40}, {190, 48}, "WATCH REPLAY", kBlue);
  Upright(watch, {1, 1}, {-110, -112}, {190, 48});  // upright: under the title, the title's row is too narrow
  auto& replay = watch.Owner().Add<Brixvale::WatchReplay>();
  replay.soundLoad = &sounds::kButtonClick;
  watch.onClick.Add(replay, &Brixvale::WatchReplay::Watch);
}

// Upright, the game-over screen's rows stack in a narrower, taller box (canvas units).
constexpr Vec2 kGameOverUpright{680, 760};
constexpr Vec2 kRowUpright{640, 150};  // the revive and wallet rows: figures above, two controls below
constexpr float kRowButtonsY = 46;     // upright, the row's controls over its bottom edge
constexpr Vec2 kWayOutUpright{210, 64};

// Three rows under the result: revive (paid, or by advert), the wallet (COLLECT, or twice the
// coins by advert instead), and the ways out beside the free coins. The line under the score is
// left free for a word on how the run ended.
void GameOverScreen(Scene& scene, BRXGameController& c) {
  SceneObject& canvas = kit::Canvas(scene, "GameOverCanvas", 6);
  canvas.Get<Canvas>()->minimumSize = {920, 660};
  canvas.Get<Canvas>()->portraitMinimumSize = {720, kGameOverUpright.y + 40};
  canvas.Add<TextSizeCanvas>();
  c.gameOverCanvas = canvas;
  kit::FullPanel(canvas, "Dim", Rgb(0.1f, 0, 0, 0.55f));
  SceneObject& base = kit::Panel(canvas, "Base", {0.5f, 0.5f}, {0, 0}, {880, 620}, kPanel);
  kit::Portrait(base, {0.5f, 0.5f}, {0, 0}, kGameOverUpright);
  c.gameOverBasePanel = base;
  kit::Label(base, "Title", {0.5f, 1}, {0, -48}, {600, 64}, "GAME OVER", 56).color = Rgb(1, 0.3f, 0.25f);
  // Upright, NEW BEST and WATCH REPLAY take a row of their own under the title.
  kit::Portrait(kit::Label(base, "TextScore", {0.5f, 1}, {0, -112}, {600, 44}, "SCORE 0", 34), {0.5f, 1}, {0, -166}, {600, 44});
  kit::Portrait(kit::Label(base, "TextHighScore", {0.5f, 1}, {-180, -180}, {340, 34}, "HIGH SCORE 0", 26), {0.5f, 1},
                {-165, -252}, {320, 34});
  kit::Portrait(kit::Label(base, "TextDistances", {0.5f, 1}, {180, -180}, {340, 34}, "DISTANCE 0", 26), {0.5f, 1},
                {165, -252}, {320, 34});
  auto& newBest = base.Add<Brixvale::BRXGetHighScore>();
  newBest.highScore = kit::Label(base, "NewHighScore", {0.5f, 1}, {0, -212}, {600, 24}, "", 20);
  kit::Portrait(*newBest.highScore.Get(), {0.5f, 1}, {0, -288}, {600, 26});
  // How the run ended, in the line left free under the score.
  UiText& ended = kit::Label(base, "TextEndCause", {0.5f, 1}, {0, -147}, {600, 26}, "", 22);
  kit::Portrait(ended, {0.5f, 1}, {0, -209}, {600, 26});
  ended.color = Rgb(1, 0.55f, 0.45f);
  base.Add<Brixvale::EndCauseLabel>().label = ended;
  // The run took the first place of the best runs: the controller shows it with the screen, in the
  // top left corner (WATCH REPLAY has the right one).
  SceneObject& badge = kit::Panel(base, "NewBest", {0, 1}, {110, -40}, {190, 48}, kGold);
  kit::Portrait(badge, {0, 1}, {110, -112}, {190, 48});
  badge.Get<UiImage>()->raycastTarget = false;
  kit::Label(badge, "Caption", {0.5f, 0.5f}, {0, 0}, {190, 48}, "NEW BEST", 26).color = Rgb(0.1f, 0.07f, 0.02f);
  c.newBestBadge = badge;
  badge.SetActive(false);
  Ad_Manager* rewards = c.Owner().Get<Ad_Manager>();

  // Pay score points to go on, or watch an advert.
  SceneObject& revive = kit::Panel(base, "Revive", {0.5f, 0.5f}, {0, 40}, {820, 86}, Rgb(1, 1, 1, 0.06f));
  kit::Portrait(revive, {0.5f, 1}, {0, -316 - kRowUpright.y / 2}, kRowUpright);
  kit::Portrait(kit::Label(revive, "Caption", {0, 0.5f}, {130, 14}, {240, 30}, "YOUR SCORE", 18), {0, 1}, {130, -28},
                {240, 30});
  c.scoreTextOnGMOpanel = kit::Label(revive, "ScoreOnPanel", {0, 0.5f}, {130, -16}, {240, 36}, "0", 30);
  kit::Portrait(*c.scoreTextOnGMOpanel.Get(), {1, 1}, {-150, -28}, {260, 36});
  UiButton& pay = kit::Button(revive, "PayToContinue", {1, 0.5f}, {-415, 0}, {250, 64}, "", kGold);
  Upright(pay, {0.5f, 0}, {-145, kRowButtonsY}, {250, 64});
  kit::Label(pay.Owner(), "Price", {0.5f, 0.5f}, {0, 9}, {240, 32}, "0", 28);  // first child: the price
  kit::Label(pay.Owner(), "Caption", {0.5f, 0.5f}, {0, -18}, {240, 22}, "CONTINUE", 18);
  pay.onClick.Add(c, &BRXGameController::TryAndRevive);
  c.payToContinue = pay;
  UiButton* adRevive = nullptr;
  if (rewards) {
    adRevive = &kit::Button(revive, "ReviveByAdvert", {1, 0.5f}, {-145, 0}, {250, 64}, "REVIVE  ▶ AD", kAdvert);
    Upright(*adRevive, {0.5f, 0}, {145, kRowButtonsY}, {250, 64});
    adRevive->onClick.Add(*rewards, &Ad_Manager::Set_RewardedAd, kRewardRevive);
  }

  // The coin wallet: what the run earns, the balance apart under it, and the payout (once, or
  // twice over by advert).
  SceneObject& wallet = kit::Panel(base, "Wallet", {0.5f, 0.5f}, {0, -70}, {820, 80}, Rgb(1, 1, 1, 0.06f));
  kit::Portrait(wallet, {0.5f, 1}, {0, -478 - kRowUpright.y / 2}, kRowUpright);
  auto& collector = wallet.Add<CoinCollector>();
  collector.animator = wallet.Add<AnimatorRef>();
  UiText& earned = kit::Label(wallet, "EarnedCoins", {0, 0.5f}, {130, 12}, {240, 40}, "", 30);
  kit::Portrait(earned, {0, 1}, {140, -28}, {260, 40});
  earned.color = kGold;
  earned.overflow = UiText::Overflow::Shrink;
  collector.earnedCoins = earned;
  kit::Label(wallet, "Caption", {0, 0.5f}, {80, -22}, {110, 24}, "BALANCE", 17, UiText::Align::Right).color = Rgb(1, 1, 1, 0.6f);
  kit::Portrait(*wallet.FindChild("Caption"), {1, 1}, {-225, -28}, {110, 24});
  collector.totalCoins = kit::Label(wallet, "TotalCoins", {0, 0.5f}, {190, -22}, {100, 24}, "0", 18, UiText::Align::Left);
  kit::Portrait(*collector.totalCoins.Get(), {1, 1}, {-100, -28}, {130, 24});
  UiButton& collect = kit::Button(wallet, "Collect", {1, 0.5f}, {-415, 0}, {250, 64}, "COLLECT", kGreen);
  Upright(collect, {0.5f, 0}, {-145, kRowButtonsY}, {250, 64});
  auto& payout = collect.Owner().Add<RunPayout>();
  payout.wallet = collector;
  payout.payToContinue = pay;
  payout.controller = c;
  payout.adRevive = adRevive;
  payout.coinSound = &sounds::kCoins;

  // Upright, the ways out share the bottom row, a little narrower.
  Upright(LoadButton(base, "Restart", {-280, -220}, "RESTART", kBlue, nullptr), {0.5f, 0}, {-225, 56}, kWayOutUpright);
  Upright(LoadButton(base, "Menu", {0, -220}, "MENU", kGrey, kStartMenu), {0.5f, 0}, {0, 56}, kWayOutUpright);
  WatchReplayButton(base);
  if (rewards) {
    UiButton& twice = kit::Button(wallet, "DoubleCoins", {1, 0.5f}, {-145, 0}, {250, 64}, "2× COINS ▶ AD", kAdvert);
    Upright(twice, {0.5f, 0}, {145, kRowButtonsY}, {250, 64});
    twice.onClick.Add(*rewards, &Ad_Manager::Set_RewardedAd, kRewardDoubleCoins);
    payout.doubleCoins = twice;
    rewards->coinCollector = collector;
    rewards->Button_2x = twice;
    rewards->payout = payout;
    rewards->coinSound = &sounds::kCoins;
    UiButton& free = kit::Button(base, "FreeCoins", {0.5f, 0.5f}, {280, -220}, {260, 64}, "+100 ▶ AD", kAdvert);
    Upright(free, {0.5f, 0}, {225, 56}, kWayOutUpright);
    free.onClick.Add(*rewards, &Ad_Manager::Set_RewardedAd, kRewardCoins);
  }
  base.Add<Brixvale::BRXSelectButton>().selectedButton = collect.Owner();
  base.Add<UiModal>().firstSelected = collect.Owner();
  base.Add<UiPressGuard>();  // it offers coins and adverts: a tap meant for the run's last moment does not take them
}

// Over a replay: the badge and its controls at the top, and the panel that says it has ended. Its
// controls alone take the player's input while the run plays from its file.
void ReplayScreen(Scene& scene) {
  SceneObject& canvas = kit::Canvas(scene, "ReplayCanvas", 20);
  canvas.Get<Canvas>()->minimumSize = kHudRoom;
  auto& panel = canvas.Add<Brixvale::ReplayPanel>();
  SceneObject& bar = scene.CreateObject("Controls", &canvas);
  bar.Add<UiRect>().Stretch();
  panel.controls = bar;
  SceneObject& badge = kit::Panel(bar, "Badge", {0, 1}, {126, -118}, {220, 40}, Rgb(0.8f, 0.1f, 0.1f, 0.9f));
  badge.Get<UiImage>()->raycastTarget = false;
  kit::Label(badge, "Text", {0.5f, 0.5f}, {0, 0}, {200, 36}, "REPLAY", 26);
  // Under the badge, in the score's column: the top centre is the warnings' place.
  UiButton& speed = kit::Button(bar, "Speed", {0, 1}, {68, -166}, {104, 40}, "×1", kGrey);
  panel.speedLabel = speed.Owner().GetInChildren<UiText>();
  speed.onClick.Add(panel, &Brixvale::ReplayPanel::CycleSpeed);
  UiButton& skip = kit::Button(bar, "Skip", {0, 1}, {126, -212}, {220, 40}, "SKIP ▶", kGrey);
  skip.onClick.Add(panel, &Brixvale::ReplayPanel::Skip);
  UiButton& leave = kit::Button(bar, "Leave", {0, 1}, {184, -166}, {104, 40}, "LEAVE", kGrey);
  leave.onClick.Add(panel, &Brixvale::ReplayPanel::Leave);

  SceneObject& end = scene.CreateObject("Ended", &canvas);
  end.Add<UiRect>().Stretch();
  kit::FullPanel(end, "Dim", Rgb(0, 0, 0, 0.5f));
  SceneObject& box = kit::Panel(end, "Box", {0.5f, 0.5f}, {0, 0}, {460, 230}, Rgb(0.05f, 0.06f, 0.08f, 0.97f));
  kit::Label(box, "Title", {0.5f, 1}, {0, -48}, {440, 50}, "REPLAY ENDED", 40).color = Rgb(1, 0.3f, 0.25f);
  UiButton& again = kit::Button(box, "WatchAgain", {0.5f, 0}, {-110, 60}, {200, 64}, "WATCH AGAIN", kBlue);
  again.onClick.Add(panel, &Brixvale::ReplayPanel::WatchAgain);
  UiButton& out = kit::Button(box, "Leave", {0.5f, 0}, {110, 60}, {200, 64}, "LEAVE", kGrey);
  out.onClick.Add(panel, &Brixvale::ReplayPanel::Leave);
  panel.endPanel = end;
}

void ContinueScreen(Scene& scene, BRXGameController& c) {
  SceneObject& canvas = kit::Canvas(scene, "ContinueCanvas", 7);
  canvas.Get<Canvas>()->minimumSize = {620, 320};  // the countdown and its line, whole at any size
  canvas.Get<Canvas>()->portraitMinimumSize = {620, 700};
  canvas.Add<TextSizeCanvas>();
  kit::FullPanel(canvas, "Dim", Rgb(0, 0, 0, 0.35f)).Get<UiImage>()->raycastTarget = false;
  // Upright, over the street ahead: the vehicle, lower down, stays in view.
  kit::Portrait(kit::Label(canvas, "GetReady", {0.5f, 0.5f}, {0, 90}, {600, 60}, "GET READY", 48), {0.5f, 0.5f}, {0, 300},
                {600, 60});
  canvas.Add<UiModal>();  // the HUD's controls wait for the countdown
  auto& countdown = canvas.Add<Brixvale::ContinueCountdown>();
  countdown.seconds = kContinueSeconds;
  countdown.tickSound = &sounds::kCountdownTick;
  countdown.goSound = &sounds::kReadyGo;
  countdown.label = kit::Label(canvas, "Countdown", {0.5f, 0.5f}, {0, 0}, {300, 120}, "3", 110);
  kit::Portrait(*countdown.label.Get(), {0.5f, 0.5f}, {0, 200}, {300, 120});
  c.continuePanel = canvas;
  canvas.SetActive(false);
}

}  // namespace

namespace run_parts {

void BuildScreens(Scene& scene, BRXGameController& c) {
  Hud(scene, c);
  CombatControls(scene, c);
  PauseScreen(scene, c);
  GameOverScreen(scene, c);
  ContinueScreen(scene, c);
  BuildTutorial(scene, c);
  ReplayScreen(scene);
}

}  // namespace run_parts
