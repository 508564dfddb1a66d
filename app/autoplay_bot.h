// AutoplayBot — plays the whole game as a player would, from what it sees on the screen.
//
// In the start menu (app/autoplay_menu.cpp): on a first start it accepts the consent, types a
// driver name, picks a gender and an avatar, submits and declines the driving tips; on every visit
// it buys the cheapest vehicle or weapon it can afford and does not own, selects what it bought
// (and, once it owns a weapon, an armed vehicle and a weapon it owns), then presses PLAY.
//
// In the run (app/autoplay_bot.cpp): steers around obstacles, road blocks and civilians, rams
// zombies, takes fuel and health when low, holds the trigger while the gun has a target, fires
// the launcher when it is ready, shocks clinging zombies off, revives, collects the coins (twice
// over by advert where one plays); then goes back to the menu at least every third run (sooner
// when it can afford something), and otherwise restarts. Started in the run scene directly
// (--scene), it only drives and restarts.
//
// Its skill is a kind of player: a novice reads less of the street, reacts late and now and then
// steers the wrong way, seldom revives and never by advert; a careful player drives well and
// revives once with score; an expert revives with score twice and then once by advert. Its
// chances come from a generator of its own, seeded with the game's seed, so a seeded run replays.
//
// A house advert that covers the game is watched to its end and closed with its close control.
//
// It is an input source: it steers and fights through the input a pad would give (the on-screen
// controls follow it), taps widgets with the pointer only where the widget is the one under the
// pointer, and types text through the input, so every decision goes through the widgets a player
// uses. While driving it allocates nothing.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/input.h"
#include "core/maths.h"
#include "app/bot_skill.h"
#include "core/random.h"
#include "core/ref.h"

class Engine;
class GameManager;
class MenuManager;
class SceneObject;
class CoolDownTimer;
class DailyRewards;
class PrizeWheel;
class TutorialManager;
class UiButton;
class VehicleSelection;
class WeaponSelection;

class AutoplayBot : public InputSource {
 public:
  // How a kind of player plays.
  struct Style {
    int reactionFrames;      // it looks again every few frames, as a player would
    float lookAhead;         // units of street it reads
    float roadBlockReach;    // units ahead it heeds a road block (the HUD warns of them early)
    float wrongTurns;        // share of decisions that steer the wrong way
    int revivesWithScore;    // at most, per run; then it cashes the run in
    float reviveChance;      // share of game overs it revives with score when it can pay
    bool revivesByAdvert;    // once per run, when the score cannot pay or its revives are spent
    float doublesByAdvert;   // share of runs whose coins it doubles by advert
  };
  static Style StyleOf(BotSkill skill);

  explicit AutoplayBot(Engine& engine, BotSkill skill = BotSkill::Careful, std::uint64_t seed = 1);
  void Feed(Input& input, std::uint64_t frame) override;

  std::uint64_t Decisions() const { return decisions_; }
  Style style;
  int runsBetweenMenus = 3;   // back to the menu after this many runs at the latest
  static constexpr std::string_view kDriverName = "Autoplay Bot";

 private:
  enum class Steer { None, Left, Right };
  // [SECTION] the run
  void PlayRun(Input& input, std::uint64_t frame);
  float ChooseLane(const SceneObject& vehicle, float speed, float fuelShare, float healthShare);
  void SteerTo(Input& input, Steer want);
  void Fight(Input& input, std::uint64_t frame);  // shoot, launch, shock
  bool WantsMenu() const;                         // after this run's game over

  // [SECTION] the menu
  enum class Garage { Vehicles, Weapons };
  struct Errand {
    Garage garage;
    int index;    // of the item to show
    bool buy;     // buy it first
    bool select;  // then select it
  };
  void PlayMenu(Input& input, std::uint64_t frame);
  bool PlayRewards(Input& input, std::uint64_t frame, SceneObject& main);  // claims and spins; true while busy
  bool PlayTutorial(Input& input, std::uint64_t frame);                    // pages to its close; true while shown
  bool PlayFirstStart(Input& input, std::uint64_t frame, GameManager& game);
  void PlayGarage(Input& input, std::uint64_t frame, SceneObject& panel, Errand& errand);
  void PlanVisit();
  void FindMenu();  // the menu's behaviours, after a scene load

  bool WatchAdvert(Input& input, std::uint64_t frame);  // true while a house advert covers the game

  // [SECTION] the pointer
  bool TapWhenReady(Input& input, SceneObject* widget, std::uint64_t frame);
  bool TapWhenReady(Input& input, SceneObject* root, std::string_view path, std::uint64_t frame);
  bool UnderPointer(const SceneObject& widget, Vec2 point) const;
  Vec2 ScreenPoint(const SceneObject& widget) const;

  Engine& engine_;
  Random chance_;
  Steer holding_ = Steer::None;
  std::uint64_t nextClickFrame_ = 0;
  bool pointerDown_ = false;
  std::uint64_t decisions_ = 0;
  std::uint64_t runId_ = 0;  // the run controller's object (ids are never reused)
  int revives_ = 0;
  bool advertRevived_ = false;  // this run's one revive by advert is asked for
  bool advertDoubled_ = false;  // this run's coins asked to be doubled by advert
  bool gameOverJudged_ = false;  // this game over's revive and doubling are decided
  bool reviveWanted_ = false, doubleWanted_ = false;
  bool leaving_ = false;     // RESTART or MENU pressed; waits for the load
  Steer decided_ = Steer::None;
  const char* tap_ = nullptr;  // a combat control to tap next
  std::uint64_t nextTapFrame_ = 0;
  std::vector<SceneObject*> seen_;
  std::vector<SceneObject*> pickups_;
  struct Judged {  // a road object as ChooseLane reads it, once per decision rather than per lane
    Vec3 position;
    float value;
    float halfWidth;
    float reach;  // how far ahead objects of its kind are read
  };
  std::vector<Judged> judged_;

  std::uint64_t scenesSeen_ = UINT64_MAX;
  Ref<GameManager> menu_;
  Ref<MenuManager> panels_;
  Ref<VehicleSelection> vehicles_;
  Ref<WeaponSelection> weapons_;
  bool sawMenu_ = false;     // played the menu in this launch: runs may go back to it
  int runsSinceMenu_ = 0;
  int cheapestWanted_ = INT_MAX;  // price of the cheapest item not owned, as the garages showed it
  bool planned_ = false;     // this visit's errands are known
  Errand errands_[2] = {};
  int errandCount_ = 0, errandAt_ = 0;
  std::uint64_t visitStart_ = 0;
  bool playPressed_ = false;
  Ref<DailyRewards> rewards_;
  Ref<CoolDownTimer> spinTimer_;
  Ref<PrizeWheel> wheel_;
  Ref<TutorialManager> tutorial_;  // the run's, found when the run starts
  int visits_ = 0;           // menu visits this launch
  bool claimTried_ = false;  // this visit opened the calendar for what was waiting
  // Taps this visit made on each reward slot and on SPIN: a claim or a spin the store refuses
  // is tried a few times, not for ever.
  static constexpr int kRewardTaps = 3;
  std::array<std::uint8_t, 32> slotTaps_{};
  int spinTaps_ = 0;
};
