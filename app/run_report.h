// RunReport — watches headless play frame by frame and writes what happened as JSON: each run's
// distance, score, end, payout and what was driven; the counts of spawns, pickups, kills, bounces,
// level-ups; the damage taken per 100 units of street in bands of distance; every game over (its cause, where, after how long a drive, after how many revives);
// the visits to the start menu with the purchases (and the minute of play each came at) and
// selections made there.
//
// Purchases and selections are read off the saved store and the menu's garages, whoever pressed
// the buttons: an ownership key that turns 1 is a purchase (at the garage's price, with the balance
// left), and a garage's selected item that changes is a selection (with the index then stored).
// A daily-reward slot whose "Claimed" mark turns 1 is a claim, with the coins it paid or the weapon
// it granted (which is then no purchase).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ref.h"

namespace Brixvale {
class BRXGameController;
}
class DailyRewards;
class PrizeWheel;
class Engine;
class VehicleSelection;
class WeaponSelection;

class RunReport {
 public:
  struct Run {
    float distance = 0;
    int score = 0;
    std::optional<std::string> gameOverCause;  // "damage", "fuel", "roadblock"; none while going on
    long long revives = 0;
    long long coinsPaid = 0;
    int vehicle = 0;               // the garage index driven
    std::optional<int> weapon;     // the weapon mounted, if any
  };
  struct GameOver {
    std::string cause;       // "damage", "fuel", "roadblock"
    float distance;
    double secondsDriven;    // of game time since the run or its last revive began
    long long revivesBefore; // in this run
  };
  struct Purchase {
    std::string key;  // the ownership key that turned 1
    int price;
    int balanceAfter;
    double atMinute;  // minutes of play (real time, simulated headless) since the start
  };
  struct Selection {
    std::string key;  // "SelectedVehicle" or "SelectedWeapon"
    int index;
  };
  struct Claim {
    int slot;
    int coins;
    std::string item;  // the ownership key granted; empty when coins were paid
  };

  explicit RunReport(Engine& engine);  // log_errors counts from here: make it before the store opens
  void Observe();  // after every frame
  void Close();    // after the game unloaded: what leaving paid out counts for the last run
  std::string Json(std::uint64_t seed, double seconds) const;
  const std::vector<Run>& Runs() const { return runs_; }
  const std::vector<GameOver>& GameOvers() const { return gameOvers_; }
  const std::vector<Purchase>& Purchases() const { return purchases_; }
  const std::vector<Selection>& Selections() const { return selections_; }
  const std::vector<Claim>& Claims() const { return claims_; }
  const std::vector<int>& Spins() const { return spins_; }  // the coins each spin won
  long long MenuVisits() const { return menuVisits_; }
  static constexpr float kBand = 500;  // units of street per band of the damage figures
  struct Band {
    double units = 0;   // driven in this band, all runs together
    double damage = 0;  // health lost there
  };
  const std::vector<Band>& DamageBands() const { return bands_; }

 private:
  void FindMenu();       // the start menu's garages, after a scene load
  void ObserveMenu();
  void ObserveOwnership(const std::vector<std::string>& keys, const std::vector<int>& prices);
  void ObserveSelection(std::uint64_t chosen, std::uint64_t& seen, const char* key);
  void ObserveClaims();
  void ObserveSpins();
  void ObserveDamage(const Brixvale::BRXGameController& c);

  Engine& engine_;
  std::vector<Run> runs_;
  std::uint64_t controller_ = 0;  // object id of the run being watched (ids are never reused)
  long long causesSeen_[3] = {0, 0, 0};
  long long revivesSeen_ = 0, coinsSeen_ = 0;
  std::vector<GameOver> gameOvers_;
  double lifeFrom_ = 0;  // game time the run or its last revive began
  std::vector<Band> bands_;
  float lastDistance_ = 0, lastHealth_ = 0;  // of the watched vehicle, as last seen
  std::uint64_t errorsAtStart_;

  std::uint64_t scenesSeen_ = UINT64_MAX;
  Ref<VehicleSelection> menuVehicles_;
  Ref<WeaponSelection> menuWeapons_;
  long long menuVisits_ = 0;
  struct Owned {
    std::string key;
    bool owned;
  };
  std::vector<Owned> owned_;  // every ownership key a garage showed, as last seen
  std::uint64_t vehicleChosen_ = 0, weaponChosen_ = 0;  // object ids of the garages' selected items
  std::vector<Purchase> purchases_;
  std::vector<Selection> selections_;
  Ref<DailyRewards> menuRewards_;
  std::vector<std::string> claimKeys_;  // "Claimed0" …, made once
  std::vector<bool> claimed_;           // each slot's mark as last seen
  std::vector<Claim> claims_;
  Ref<PrizeWheel> menuWheel_;
  std::string lastSpin_;   // "LastSpinTime" as last seen: a new value is a spin
  std::vector<int> spins_;
  struct End {  // where play stood at the last observation, for the report's "end"
    std::string scene;
    bool inRun = false, hasVehicle = false, paused = false, gameOver = false;
    float vehicleX = 0;
  } end_;
};
