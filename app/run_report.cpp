/*
 * Builds a JSON play report by polling: each Observe call compares saved prefs, event counters and
 * scene objects with the values kept from the call before, and stores the differences as
 * purchases, selections, claims, spins, runs and game overs. A newly loaded scene first has its
 * menu objects looked up and its baselines reset, then the menu is observed, then the run if a
 * controller exists. Changes that come and go between two calls are not seen. Close settles the
 * last run's coins and belongs before Json, which writes out what was gathered without changing
 * it.
 */
#include "app/run_report.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "menu/daily_rewards.h"
#include "menu/game_manager.h"
#include "menu/prize_wheel.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/end_cause.h"

using Brixvale::BRXGameController;

namespace {
// Report names of the scene's kinds.
struct Alias {
  // Label looked up under the "contacts" counter in Json; name is the key its count gets in the
  // report.
  const char* kind;
  const char* name;
};
constexpr Alias kPickups[] = {{"FuelCan", "fuel"}, {"HealthKit", "health"}, {"AmmoBox", "ammo"}, {"ScoreStar", "score"}};
}  // namespace

// The error count so far is the baseline, so log_errors covers what was logged during this
// report's life.
RunReport::RunReport(Engine& engine) : engine_(engine), errorsAtStart_(Log::ErrorCount()) {}

// Looks up the menu's objects once per scene load. The handles are cleared first, so in a scene
// without a menu the observers find nothing and return; if several objects match, the last one is
// kept.
void RunReport::FindMenu() {
  menuVehicles_ = nullptr;
  menuWeapons_ = nullptr;
  menuRewards_ = nullptr;
  menuWheel_ = nullptr;
  bool menu = false;
  for (const auto& o : engine_.ActiveScene().Objects()) {
    if (const auto* g = o->Get<GameManager>(); g && g->inMenu) menu = true;
    if (auto* r = o->Get<DailyRewards>()) menuRewards_ = r;
    if (auto* w = o->Get<PrizeWheel>()) menuWheel_ = w;
    // Runs carry a VehicleSelection and a WeaponSelection too, so inMenu tells the menu's garages
    // from theirs.
    if (auto* v = o->Get<VehicleSelection>(); v && v->inMenu) menuVehicles_ = v;
    if (auto* w = o->Get<WeaponSelection>(); w && w->inMenu) menuWeapons_ = w;
  }
  // The bool adds 0 or 1, so a scene counts as one visit however many managers it holds.
  menuVisits_ += menu;
  if (claimKeys_.empty())
    for (int n = 0; n < DailyRewards::kSlots; ++n) claimKeys_.push_back(SavedKeys::Claimed(n));
  claimed_.assign(claimKeys_.size(), false);
  // Slots already claimed when the scene loads form the baseline and are not reported as new
  // claims.
  for (std::size_t n = 0; n < claimKeys_.size(); ++n) claimed_[n] = engine_.Prefs().GetInt(claimKeys_[n]) == 1;
  vehicleChosen_ = weaponChosen_ = 0;  // each visit's garages start with nothing selected
  lastSpin_.assign(engine_.Prefs().ViewString(SavedKeys::LastSpinTime));
}

// Finds purchases by a key's stored value turning to 1. Keys and prices are paired by index, and
// entries without a partner are skipped. owned_ outlives the menu scene, so a key seen unowned on
// one visit and owned on the next still counts, at the price shown then.
void RunReport::ObserveOwnership(const std::vector<std::string>& keys, const std::vector<int>& prices) {
  const SavedPrefs& prefs = engine_.Prefs();
  for (std::size_t i = 0; i < keys.size() && i < prices.size(); ++i) {
    const bool owned = prefs.GetInt(keys[i]) == 1;
    auto at = std::find_if(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.key == keys[i]; });
    if (at == owned_.end()) {  // first seen: what is owned already was not bought here
      owned_.push_back({keys[i], owned});
      continue;
    }
    // The balance is read after the change was noticed, hence balanceAfter. The time is unscaled
    // seconds over 60: 90 seconds give minute 1.5.
    if (owned && !at->owned)
      purchases_.push_back({keys[i], prices[i], prefs.GetInt(SavedKeys::SavedCoins, 0), engine_.Time().unscaledTime / 60});
    at->owned = owned;
  }
}

// chosen is an object id, 0 for no selection. With seen at 0, a 7 is recorded once and repeats of
// 7 are ignored; a 0 is remembered too, so picking 7 again afterwards is recorded again. The index
// reported comes from the prefs, not from the id.
void RunReport::ObserveSelection(std::uint64_t chosen, std::uint64_t& seen, const char* key) {
  if (chosen != seen && chosen != 0) selections_.push_back({key, engine_.Prefs().GetInt(key)});
  seen = chosen;
}

// A changed spin time marks a spin. The new time is remembered before the prize is looked at, so
// one change yields at most one entry, and an emptied time or a negative prize index yields none.
void RunReport::ObserveSpins() {
  const PrizeWheel* wheel = menuWheel_.Get();
  if (!wheel) return;
  const std::string_view stored = engine_.Prefs().ViewString(SavedKeys::LastSpinTime);
  if (stored == lastSpin_) return;
  lastSpin_.assign(stored);
  if (!stored.empty() && wheel->PrizeIndex() >= 0) spins_.push_back(wheel->Prize());
}

void RunReport::ObserveClaims() {
  const DailyRewards* rewards = menuRewards_.Get();
  if (!rewards) return;
  const SavedPrefs& prefs = engine_.Prefs();
  for (std::size_t n = 0; n < claimKeys_.size(); ++n) {
    const bool claimed = prefs.GetInt(claimKeys_[n]) == 1;
    if (claimed && !claimed_[n]) {
      const int slot = static_cast<int>(n);
      const bool item = slot == DailyRewards::kRareItemSlot && !rewards->grantedItem.empty();
      // Three cases: a granted item pays 0 coins, the rare slot without an item pays the fallback
      // amount, and any other slot pays its own SlotCoins.
      const int coins = item ? 0 : slot == DailyRewards::kRareItemSlot ? DailyRewards::kRareItemFallbackCoins
                                                                         : DailyRewards::SlotCoins(slot);
      claims_.push_back({slot, coins, item ? rewards->grantedItem : std::string()});
      // A granted weapon is owned now without being bought.
      if (item) {
        auto at = std::find_if(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.key == rewards->grantedItem; });
        if (at != owned_.end())
          at->owned = true;
        else
          owned_.push_back({rewards->grantedItem, true});
      }
    }
    claimed_[n] = claimed;
  }
}

void RunReport::ObserveMenu() {
  // Claims go first: they mark a granted item as owned before ObserveOwnership compares, which
  // would otherwise report it as a purchase.
  ObserveClaims();
  ObserveSpins();
  if (const VehicleSelection* v = menuVehicles_.Get()) {
    ObserveOwnership(v->Vehicle_Playerprefs, v->Vehicle_costs);
    const SceneObject* chosen = v->selectedVehicle.Get();
    ObserveSelection(chosen ? chosen->Id() : 0, vehicleChosen_, SavedKeys::SelectedVehicle.name);
  }
  if (const WeaponSelection* w = menuWeapons_.Get()) {
    ObserveOwnership(w->Weapon_Playerprefs, w->weapon_costs);
    const SceneObject* chosen = w->selectedWeapon.Get();
    ObserveSelection(chosen ? chosen->Id() : 0, weaponChosen_, SavedKeys::SelectedWeapon.name);
  }
}

// Takes one sample of the game. The menu part runs in every scene; the run part needs a
// controller, and without one the last run keeps its figures.
void RunReport::Observe() {
  // The load count, unlike the scene's name, also changes when the same scene is loaded again.
  if (engine_.ScenesLoaded() != scenesSeen_) {
    scenesSeen_ = engine_.ScenesLoaded();
    FindMenu();
  }
  ObserveMenu();
  const BRXGameController* c = BRXGameController::instance.Get();
  if (end_.scene != engine_.ActiveSceneName()) end_.scene = engine_.ActiveSceneName();
  end_.inRun = c != nullptr;
  if (!c) return;
  const auto* vehicle = c->GetPlayer();
  end_.hasVehicle = vehicle != nullptr;
  if (vehicle) end_.vehicleX = vehicle->Owner().Position().x;
  end_.paused = c->isPaused;
  end_.gameOver = c->isGameOver;
  const EventCounters& counters = engine_.Counters();
  if (c->Owner().Id() != controller_) {  // a fresh run (the first one, a restart, or one from the menu)
    controller_ = c->Owner().Id();
    runs_.push_back({});
    if (const auto* garage = c->Get<VehicleSelection>()) runs_.back().vehicle = garage->id;
    const auto* player = c->GetPlayer();
    const auto* weapons = player ? player->Owner().GetInChildren<WeaponSelection>() : nullptr;
    // The weapon is noted only if its object is active at the run's first sample; otherwise it
    // stays unset and is reported as null.
    if (const SceneObject* w = weapons ? weapons->currentWeapon.Get() : nullptr; w && w->ActiveInHierarchy())
      runs_.back().weapon = weapons->id;
    // The counters run on across runs, so their values at the start are kept and subtracted later:
    // revives at 3 here and 4 later means one revive in this run.
    for (std::size_t i = 0; i < std::size(kGameOverCauses); ++i) causesSeen_[i] = counters.Get("game_over", EndCauseName(kGameOverCauses[i]));
    revivesSeen_ = counters.Get("revives");
    coinsSeen_ = counters.Get("coins_paid");
    lifeFrom_ = engine_.Time().time;
    // Starting from the current distance and health keeps the first sample from adding any units
    // or damage.
    lastDistance_ = c->totalDistanceTravelled;
    lastHealth_ = vehicle ? vehicle->health : 0;
  }
  Run& run = runs_.back();
  ObserveDamage(*c);
  run.distance = c->totalDistanceTravelled;
  run.score = c->RunScore();
  const long long revives = counters.Get("revives") - revivesSeen_;
  // Handled before the causes, so a game over that follows a revive within the same sample can
  // still be recorded. The earlier one stays in gameOvers_, and the driving time restarts from
  // here.
  if (revives != run.revives) {  // revived: the run goes on
    run.gameOverCause.reset();
    lifeFrom_ = engine_.Time().time;
  }
  run.revives = revives;
  for (std::size_t i = 0; i < std::size(kGameOverCauses); ++i) {
    const std::string_view cause = EndCauseName(kGameOverCauses[i]);
    const long long n = counters.Get("game_over", cause);
    // Each life gets one cause: if several counters rose at once, the first in kGameOverCauses
    // wins. The others are still marked as seen below, so they do not surface later.
    if (n != causesSeen_[i] && !run.gameOverCause) {
      run.gameOverCause = cause;
      gameOvers_.push_back({std::string(cause), run.distance, engine_.Time().time - lifeFrom_, revives});
    }
    causesSeen_[i] = n;
  }
  run.coinsPaid = counters.Get("coins_paid") - coinsSeen_;
}

// Adds the distance driven and health lost since the last sample to the band the vehicle is in
// now. The whole step goes to that band, even if it began in the one before. Health gained is
// ignored, and so is health lost while the distance did not grow.
void RunReport::ObserveDamage(const BRXGameController& c) {
  const auto* vehicle = c.GetPlayer();
  if (!vehicle) return;
  const float distance = c.totalDistanceTravelled, health = vehicle->health;
  if (distance > lastDistance_ && std::isfinite(distance)) {
    // Were kBand 100, a distance of 250 would fall in band 2. The cap puts everything from band
    // 1000 on into one last band, so the vector holds at most 1001.
    const auto band = static_cast<std::size_t>(std::min(distance / kBand, 1000.0f));
    if (bands_.size() <= band) bands_.resize(band + 1);
    bands_[band].units += distance - lastDistance_;
    if (health < lastHealth_) bands_[band].damage += lastHealth_ - health;
  }
  lastDistance_ = distance;
  lastHealth_ = health;
}

void RunReport::Close() {
  // The baseline is still the last run's start, so coins paid after its last sample are credited
  // to it. The value is set, not added, so calling this twice changes nothing.
  if (!runs_.empty()) runs_.back().coinsPaid = engine_.Counters().Get("coins_paid") - coinsSeen_;
}

// ordered_json keeps keys in the order they are inserted, so the order of statements here is the
// order in the report.
std::string RunReport::Json(std::uint64_t seed, double seconds) const {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["seconds"] = seconds;
  j["frames"] = engine_.FrameCount();
  auto runs = nlohmann::ordered_json::array();
  for (const Run& r : runs_) {
    nlohmann::ordered_json e;
    e["distance"] = r.distance;
    e["score"] = r.score;
    e["game_over_cause"] = r.gameOverCause ? nlohmann::ordered_json(*r.gameOverCause) : nlohmann::ordered_json(nullptr);
    e["revives"] = r.revives;
    e["coins_paid"] = r.coinsPaid;
    e["vehicle"] = r.vehicle;
    e["weapon"] = r.weapon ? nlohmann::ordered_json(*r.weapon) : nlohmann::ordered_json(nullptr);
    runs.push_back(e);
  }
  j["runs"] = runs;
  const EventCounters& counters = engine_.Counters();
  // Made an object explicitly, so that without any spawns the report shows {} instead of null.
  nlohmann::ordered_json spawns = nlohmann::ordered_json::object();
  counters.ForEach("spawns", [&](const std::string& name, long long n) {
    if (n != 0) spawns[name] = n;
  });
  j["spawns"] = spawns;
  nlohmann::ordered_json pickups = nlohmann::ordered_json::object();
  for (const Alias& a : kPickups) pickups[a.name] = counters.Get("contacts", a.kind);
  j["pickups"] = pickups;
  nlohmann::ordered_json kills = nlohmann::ordered_json::object();
  for (const char* cause : {"ram", "gun", "burst", "shock"}) kills[cause] = counters.Get("kills", cause);
  j["kills"] = kills;
  for (const char* plain : {"shots", "overheats", "missiles", "bursts", "climbers_caught", "drains", "shocks"})
    j[plain] = counters.Get(plain);
  nlohmann::ordered_json endings = nlohmann::ordered_json::object();
  for (EndCause cause : kGameOverCauses) endings[std::string(EndCauseName(cause))] = counters.Get("game_over", EndCauseName(cause));
  j["game_over_counts"] = endings;
  auto gameOvers = nlohmann::ordered_json::array();
  for (const GameOver& g : gameOvers_)
    gameOvers.push_back({{"cause", g.cause}, {"distance", g.distance}, {"seconds_driven", g.secondsDriven},
                         {"revives_before", g.revivesBefore}});
  j["game_overs"] = gameOvers;
  auto bands = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < bands_.size(); ++i)
    if (bands_[i].units > 0)
      bands.push_back({{"from", static_cast<double>(i) * kBand}, {"units", bands_[i].units},
                       {"damage_per_100_units", bands_[i].damage * 100 / bands_[i].units}});
  j["damage_by_distance"] = bands;
  j["edge_bounces"] = counters.Get("edge_bounces");
  j["level_ups"] = counters.Get("level_ups");
  j["menu_visits"] = menuVisits_;
  auto purchases = nlohmann::ordered_json::array();
  for (const Purchase& p : purchases_) purchases.push_back({{"key", p.key}, {"price", p.price}, {"balance_after", p.balanceAfter}, {"at_minute", p.atMinute}});
  j["purchases"] = purchases;
  auto selections = nlohmann::ordered_json::array();
  for (const Selection& s : selections_) selections.push_back({{"key", s.key}, {"index", s.index}});
  j["selections"] = selections;
  auto claims = nlohmann::ordered_json::array();
  for (const Claim& c : claims_) {
    nlohmann::ordered_json e{{"slot", c.slot}, {"coins", c.coins}};
    if (!c.item.empty()) e["item"] = c.item;
    claims.push_back(e);
  }
  j["claims"] = claims;
  auto spins = nlohmann::ordered_json::array();
  for (int prize : spins_) spins.push_back(nlohmann::ordered_json{{"prize", prize}});
  j["spins"] = spins;
  nlohmann::ordered_json ads = nlohmann::ordered_json::object();
  for (const char* shown : {"interstitials_shown", "app_open_shown", "rewarded_watched"}) ads[shown] = counters.Get("ads", shown);
  nlohmann::ordered_json rewards = nlohmann::ordered_json::object();
  for (const char* reward : {"coins", "revive", "double_coins"}) rewards[reward] = counters.Get("ad_rewards", reward);
  ads["rewards"] = rewards;
  j["ads"] = ads;
  j["saved_coins_end"] = engine_.Prefs().GetInt(SavedKeys::SavedCoins, 0);
  j["log_errors"] = Log::ErrorCount() - errorsAtStart_;
  nlohmann::ordered_json end = nlohmann::ordered_json::object();
  end["scene"] = end_.scene;
  // Outside a run these fields may still hold an earlier run's state, so they are left out.
  if (end_.inRun) {
    if (end_.hasVehicle) end["vehicle_x"] = end_.vehicleX;
    end["paused"] = end_.paused;
    end["game_over"] = end_.gameOver;
  }
  j["end"] = end;
  return j.dump(2) + "\n";
}
