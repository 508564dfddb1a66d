#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "actors/zombie_climbings.h"
#include "combat/car_mounted_gun.h"
#include "combat/ui_manager.h"
#include "core/canvas.h"
#include "core/engine.h"
#include "core/event_system.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_input_field.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"
#include "menu/tutorial_manager.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/brx_touchable.h"
#include "run/game_over_override.h"
#include "run/object_pooler.h"
#include "services/house_ad_stage.h"

using Brixvale::BRXGameController;
using Brixvale::BRXPlayer;
using Brixvale::BRXTouchable;

namespace {
constexpr float kVehicleHalf = 0.65f;
constexpr int kLanes = 13;

// How much the bot wants (positive) or fears (negative) meeting an object, and how wide it is.
struct Judgement {
  float value;
  float halfWidth;
};

Judgement Judge(const SceneObject& o, float fuelShare, float healthShare) {
  if (o.Get<Brixvale::GameOverOverride>()) return {-1000, 1.25f};  // wider than it is: a steering vehicle's corners reach out
  const BRXTouchable* t = o.Get<BRXTouchable>();
  if (!t) return {0, 0};
  if (o.CompareTag("Pickup")) {
    if (t->touchFunction == "ChangeFuel") return {fuelShare < 0.75f ? 60.0f + (1 - fuelShare) * 120 : 5, 0.65f};
    if (t->touchFunction == "ChangeHealth") return {healthShare < 0.7f ? 50.0f + (1 - healthShare) * 80 : 5, 0.65f};
    return {15, 0.65f};
  }
  if (t->hasHealth) return {-300, o.CompareTag("BossZombie") ? 1.0f : 0.7f};
  if (t->touchFunction == "ChangeHealth" && t->functionParameter < 0) return {-120 + t->functionParameter, 0.8f};
  if (t->touchFunction == "ChangeScore" && t->functionParameter < 0) return {-150, 0.5f};  // a civilian
  if (o.CompareTag("Zombie")) return {12, 0.35f};
  return {0, 0};
}
}  // namespace

AutoplayBot::Style AutoplayBot::StyleOf(BotSkill skill) {
  switch (skill) {
    case BotSkill::Novice: return {14, 15, 22, 0.08f, 1, 0.25f, false, 1};
    case BotSkill::Careful: return {5, 26, 40, 0, 1, 1, false, 1};
    case BotSkill::Expert: break;
  }
  return {5, 26, 40, 0, 2, 1, true, 1};
}

AutoplayBot::AutoplayBot(Engine& engine, BotSkill skill, std::uint64_t seed)
    : style(StyleOf(skill)), engine_(engine), chance_(seed ^ 0x9e3779b97f4a7c15ull) {
  seen_.reserve(256);
  pickups_.reserve(64);
  judged_.reserve(320);
}

// [SECTION] the pointer

Vec2 AutoplayBot::ScreenPoint(const SceneObject& widget) const {
  const Canvas* canvas = nullptr;
  for (const SceneObject* at = &widget; at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
  const UiRect* rect = widget.Get<UiRect>();
  if (!canvas || !rect) return Vec2{0};
  const float scale = canvas->ScaleFactor();
  const Vec2 c = rect->Box().Center() * scale;
  return {c.x, engine_.ScreenSize().y - c.y};
}

// The control a press at the point would reach is this widget: nothing covers it, and it takes
// presses already (a screen that just showed, or one still guarded, would drop the tap).
bool AutoplayBot::UnderPointer(const SceneObject& widget, Vec2 point) const {
  const EventSystem* events = engine_.Events();
  if (!events || !events->TakesPress(widget)) return false;
  for (const SceneObject* at = events->WidgetAt(point); at; at = at->Parent())
    if (at->Get<UiButton>() || at->Get<UiInputField>() || at->Get<UiSlider>()) return at == &widget;
  return false;
}

bool AutoplayBot::TapWhenReady(Input& input, SceneObject* widget, std::uint64_t frame) {
  if (!widget || !widget->ActiveInHierarchy() || frame < nextClickFrame_) return false;
  if (const UiButton* b = widget->Get<UiButton>(); b && !b->Usable()) return false;
  const Vec2 point = ScreenPoint(*widget);
  if (!UnderPointer(*widget, point)) return false;
  input.SetPointer(point, true);
  pointerDown_ = true;
  nextClickFrame_ = frame + 20;  // a human pause between taps
  return true;
}

bool AutoplayBot::TapWhenReady(Input& input, SceneObject* root, std::string_view path, std::uint64_t frame) {
  return root && TapWhenReady(input, root->Find(path), frame);
}

void AutoplayBot::SteerTo(Input& input, Steer want) {
  if (want == holding_) return;
  // As a pad or the arrow keys would: the steering controls follow the "Horizontal" axis.
  input.SetVirtualAxis("Horizontal", want == Steer::Left ? -1.0f : want == Steer::Right ? 1.0f : 0.0f);
  holding_ = want;
}

void AutoplayBot::Fight(Input& input, std::uint64_t frame) {
  const BRXGameController* c = BRXGameController::instance.Get();
  const BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  const CarMountedGun* gun = CarMountedGun::Of(player);
  // Hold the trigger while the turret has a dangerous target (a big zombie or a boss: ramming one
  // costs most of the health); ordinary zombies are worth ramming, and that saves ammunition.
  const SceneObject* target = gun ? gun->target.Get() : nullptr;
  const BRXTouchable* prey = target ? target->Get<BRXTouchable>() : nullptr;
  const bool dangerous = prey && (prey->hasHealth || target->CompareTag("BossZombie"));
  const bool shoot = dangerous && !gun->reachedMaxHeat && gun->currentAmmo > 0;
  input.SetVirtualButton("Fire1", shoot);
  const UImanager* ui = UImanager::uiInstance.Get();
  if (!ui) return;
  // A missile when the launcher is ready and the street ahead is crowded.
  const UiButton* equip = ui->launcherEquipButton.Get();
  const SceneObject* lock = ui->missileLauncherLock.Get();
  const SceneObject* panel = ui->launcherPanel.Get();
  if (dangerous && equip && equip->Usable() && !(lock && lock->ActiveInHierarchy()) && frame >= nextTapFrame_) {
    if (!(panel && panel->ActiveInHierarchy()))
      tap_ = "Fire2";  // equip
    else
      tap_ = "Jump";   // launch
  }
  // The shock when zombies cling.
  const ZombieClimbings* climbers = ZombieClimbings::Of(player);
  const UiButton* zap = ui->electricCoolButton.Get();
  const SceneObject* zapLock = ui->electrifyLock.Get();
  if (climbers && !climbers->climbedZombies.empty() && zap && zap->Usable() && !(zapLock && zapLock->ActiveInHierarchy()) &&
      frame >= nextTapFrame_)
    tap_ = "Fire3";
  if (tap_ && frame >= nextTapFrame_) {
    input.SetVirtualButton(tap_, true);
    input.SetVirtualButton(tap_, false);
    tap_ = nullptr;
    nextTapFrame_ = frame + 12;
  }
}

float AutoplayBot::ChooseLane(const SceneObject& vehicle, float speed, float fuelShare, float healthShare) {
  const Vec3 v = vehicle.Position();
  const BRXGameController* c = BRXGameController::instance.Get();
  const float edge = c ? c->streetEdge - 0.15f : 1.8f;
  seen_.clear();
  if (const auto* pool = Brixvale::ObjectPooler::poolerInstance.Get())
    for (const auto& kind : pool->typesOfObjectsToPool)
      for (const auto& copy : kind.listOfPooledObjects)
        if (SceneObject* o = copy.Get(); o && o->ActiveInHierarchy()) seen_.push_back(o);
  engine_.FindAllWithTag("Pickup", pickups_);
  seen_.insert(seen_.end(), pickups_.begin(), pickups_.end());

  // Each object in reach is judged once (its components looked up once), then met on every lane.
  judged_.clear();
  for (const SceneObject* o : seen_) {
    const Vec3 p = o->Position();
    const float dz = p.z - v.z;
    const bool roadBlock = o->Get<Brixvale::GameOverOverride>() != nullptr;
    const float reach = roadBlock ? std::max(style.lookAhead, style.roadBlockReach) : style.lookAhead;
    if (dz < -0.5f || dz > reach) continue;
    Judgement j = Judge(*o, fuelShare, healthShare);
    // A road block is given a wide berth while far, but one close by is met only by the lanes it
    // stands in: a swerve at the last moment would swing the vehicle's corner into it.
    if (roadBlock && dz < 8) j.halfWidth = 1.05f;
    if (j.value != 0) judged_.push_back({p, j.value, j.halfWidth, reach});
  }

  float bestX = v.x, bestScore = -1e30f;
  const float lateralSpeed = std::max(1.0f, speed * 0.45f);
  for (int i = 0; i < kLanes; ++i) {
    const float x = -edge + 2 * edge * static_cast<float>(i) / (kLanes - 1);
    float score = -std::fabs(x - v.x) * 2 - std::fabs(x) * 0.5f;  // stay put, keep off the kerbs
    for (const Judged& j : judged_) {
      const Vec3 p = j.position;
      const float dz = p.z - v.z;
      // An object is met on this lane when the lane passes through it; a near one counts more,
      // and one the vehicle can no longer reach sideways only counts on the lanes it can reach.
      const float reach = j.halfWidth + kVehicleHalf + (j.value < 0 ? 0.25f : 0);
      bool met = std::fabs(x - p.x) <= reach;
      if (!met && j.value < 0) {
        // On a busy street the way over to a lane can cut across a danger: it is met there when
        // the vehicle is still crossing its line as it arrives.
        const float lo = std::min(x, v.x), hi = std::max(x, v.x);
        const float crossing = (hi - lo) / lateralSpeed * speed;  // distance driven while moving over
        met = p.x + reach > lo && p.x - reach < hi && dz < crossing + 1;
      }
      if (!met) continue;
      const float reachable = std::max(0.0f, dz) / speed * lateralSpeed + 0.3f;
      if (std::fabs(x - v.x) > reachable && j.value > 0) continue;
      // The nearer a lane passes a road block, the worse: among lanes that all graze it, the
      // vehicle moves away from it rather than across it.
      const float graze = j.value <= -1000 ? 1 + std::max(0.0f, reach - std::fabs(x - p.x)) : 1;
      score += j.value * graze * (1.5f - std::min(1.0f, std::max(0.0f, dz) / j.reach));
    }
    if (score > bestScore) {
      bestScore = score;
      bestX = x;
    }
  }
  return bestX;
}

bool AutoplayBot::WantsMenu() const {
  if (!sawMenu_) return false;  // opened in the run directly: it only drives
  return runsSinceMenu_ >= runsBetweenMenus || engine_.Prefs().GetInt(SavedKeys::SavedCoins, 0) >= cheapestWanted_;
}

void AutoplayBot::Feed(Input& input, std::uint64_t frame) {
  if (pointerDown_) {  // finish the tap begun last frame
    input.SetPointer(input.PointerPosition(), false);
    pointerDown_ = false;
    return;
  }
  if (WatchAdvert(input, frame)) return;
  if (BRXGameController::instance.Get())
    PlayRun(input, frame);
  else
    PlayMenu(input, frame);
}

// A house advert over the game: let go of everything, and close it once it can be closed.
bool AutoplayBot::WatchAdvert(Input& input, std::uint64_t frame) {
  const SceneObject* holder = engine_.KeptScene().FindByName(HouseAdStage::kObjectName);
  const HouseAdStage* stage = holder ? holder->Get<HouseAdStage>() : nullptr;
  if (!stage || !stage->CardShowing()) return false;
  SteerTo(input, Steer::None);
  input.SetVirtualButton("Fire1", false);
  if (stage->CloseShowing()) TapWhenReady(input, stage->CloseControl(), frame);
  return true;
}

void AutoplayBot::PlayRun(Input& input, std::uint64_t frame) {
  BRXGameController* c = BRXGameController::instance.Get();
  if (c->Owner().Id() != runId_) {
    runId_ = c->Owner().Id();
    SceneObject* tips = engine_.ActiveScene().FindByName("TutorialCanvas");
    tutorial_ = tips ? tips->Get<TutorialManager>() : nullptr;
    revives_ = 0;
    advertRevived_ = advertDoubled_ = gameOverJudged_ = false;
    leaving_ = false;
    holding_ = Steer::None;
    ++runsSinceMenu_;
  }
  if (frame >= nextClickFrame_ && PlayTutorial(input, frame)) return;
  SceneObject* continuePanel = c->continuePanel.Get();
  if (continuePanel && continuePanel->ActiveInHierarchy()) {
    SteerTo(input, Steer::None);
    return;
  }

  SceneObject* gameOver = c->gameOverCanvas.Get();
  if (!c->isGameOver) gameOverJudged_ = false;
  if (c->isGameOver) {
    SteerTo(input, Steer::None);
    input.SetVirtualButton("Fire1", false);
    if (!gameOver || !gameOver->ActiveInHierarchy() || holding_ != Steer::None || leaving_) return;
    if (!gameOverJudged_) {  // what this player makes of this game over, decided once
      gameOverJudged_ = true;
      reviveWanted_ = chance_.Value() < style.reviveChance;
      doubleWanted_ = chance_.Value() < style.doublesByAdvert;
    }
    // Revive with score while its style allows, then maybe once by advert (sooner when the score
    // cannot pay); then cash the run in (twice over by advert when one plays) and go again, or
    // shop first.
    UiButton* pay = c->payToContinue.Get();
    if (reviveWanted_ && revives_ < style.revivesWithScore && pay && TapWhenReady(input, &pay->Owner(), frame)) {
      ++revives_;
      return;
    }
    if (style.revivesByAdvert && !advertRevived_ && (revives_ >= style.revivesWithScore || !(pay && pay->Usable())) &&
        TapWhenReady(input, gameOver, "Base/Revive/ReviveByAdvert", frame)) {
      advertRevived_ = true;
      return;
    }
    if (doubleWanted_ && !advertDoubled_ && c->RunScore() > 0 &&
        TapWhenReady(input, gameOver, "Base/Wallet/DoubleCoins", frame)) {
      advertDoubled_ = true;
      return;
    }
    if (TapWhenReady(input, gameOver, "Base/Wallet/Collect", frame)) return;
    if (TapWhenReady(input, gameOver, WantsMenu() ? "Base/Menu" : "Base/Restart", frame)) leaving_ = true;
    return;
  }
  if (c->isPaused || !c->canSteer) return;

  BRXPlayer* player = c->GetPlayer();
  if (!player || !player->Owner().ActiveInHierarchy()) return;
  const SceneObject& vehicle = player->Owner();
  const float fuelShare = player->fuelMax > 0 ? player->fuel / player->fuelMax : 1;
  const float healthShare = player->healthMax > 0 ? player->health / player->healthMax : 1;
  if (frame % static_cast<std::uint64_t>(std::max(1, style.reactionFrames)) == 0) {
    const float target = ChooseLane(vehicle, std::max(1.0f, player->speed), fuelShare, healthShare);
    ++decisions_;
    const float dx = target - vehicle.Position().x;
    decided_ = dx > 0.3f ? Steer::Right : dx < -0.3f ? Steer::Left : Steer::None;
    if (style.wrongTurns > 0 && chance_.Value() < style.wrongTurns)
      decided_ = decided_ == Steer::Right ? Steer::Left : decided_ == Steer::Left ? Steer::Right
                 : chance_.Value() < 0.5f ? Steer::Left : Steer::Right;
  }
  SteerTo(input, decided_);
  Fight(input, frame);
}
