#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

using Brixvale::BRXGameController;

namespace {
// Report names of the scene's kinds.
struct Alias {
  const char* kind;
  const char* name;
};
constexpr Alias kPickups[] = {{"FuelCan", "fuel"}, {"HealthKit", "health"}, {"AmmoBox", "ammo"}, {"ScoreStar", "score"}};
}  // namespace

const char* const RunReport::kCauses[3] = {"damage", "fuel", "roadblock"};

RunReport::RunReport(Engine& engine) : engine_(engine), errorsAtStart_(Log::ErrorCount()) {}

void RunReport::Observe() {
  const BRXGameController* c = BRXGameController::instance.Get();
  if (!c) return;
  const EventCounters& counters = engine_.Counters();
  if (c != controller_) {  // a fresh run (the first one, or a restart)
    controller_ = c;
    runs_.push_back({});
    for (std::size_t i = 0; i < std::size(kCauses); ++i) causesSeen_[i] = counters.Get("game_over", kCauses[i]);
    revivesSeen_ = counters.Get("revives");
    coinsSeen_ = counters.Get("coins_paid");
  }
  Run& run = runs_.back();
  run.distance = c->totalDistanceTravelled;
  run.score = c->score;
  const long long revives = counters.Get("revives") - revivesSeen_;
  if (revives != run.revives) run.gameOverCause.reset();  // revived: the run goes on
  run.revives = revives;
  for (std::size_t i = 0; i < std::size(kCauses); ++i) {
    const long long n = counters.Get("game_over", kCauses[i]);
    if (n != causesSeen_[i] && !run.gameOverCause) run.gameOverCause = kCauses[i];
    causesSeen_[i] = n;
  }
  run.coinsPaid = counters.Get("coins_paid") - coinsSeen_;
}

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
    runs.push_back(e);
  }
  j["runs"] = runs;
  const EventCounters& counters = engine_.Counters();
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
  for (const char* cause : kCauses) endings[cause] = counters.Get("game_over", cause);
  j["game_overs"] = endings;
  j["edge_bounces"] = counters.Get("edge_bounces");
  j["level_ups"] = counters.Get("level_ups");
  j["saved_coins_end"] = engine_.Prefs().GetInt("SavedCoins", 0);
  j["log_errors"] = Log::ErrorCount() - errorsAtStart_;
  nlohmann::ordered_json end = nlohmann::ordered_json::object();
  if (const BRXGameController* c = BRXGameController::instance.Get()) {
    if (const auto* p = c->GetPlayer()) end["vehicle_x"] = p->Owner().Position().x;
    end["paused"] = c->isPaused;
    end["game_over"] = c->isGameOver;
  }
  j["end"] = end;
  return j.dump(2) + "\n";
}
