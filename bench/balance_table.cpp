// balance_table — the figures of the game's balance from the bot's seeded reports, one row per
// bot skill, each figure the median over that skill's seeds:
//   balance_table --skill novice a.json b.json --skill careful c.json d.json …
// prints a Markdown table, then one BENCH line per skill. ./setup balance makes the reports.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Everything everything costs: the garages' prices and the night district.
constexpr int kEverything = 9;  // ownership keys a garage sells: four vehicles, five weapons
constexpr double kNever = INFINITY;

struct Figures {
  double hours = 0;
  double runsPerHour = 0;
  double medianDistance = 0, longest = 0;
  double firstLifeSeconds = 0;       // median drive of a first life
  double roadBlockShare = 0;         // of all game overs
  double earlyRoadBlocks = 0;        // first lives ended by a road block within 30 s of driving
  double firstPurchaseMinute = kNever, everythingMinute = kNever;
  double coinsPerMinute = 0;         // paid by runs, rewards and prizes, spent or not
  double interstitialsPerHour = 0, rewardedPerHour = 0;
  double revivesPerRun = 0;
  std::map<double, std::pair<double, double>> bands;  // from → units driven, damage taken
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Figures Read(const nlohmann::json& j) {
  Figures f;
  f.hours = j["seconds"].get<double>() / 3600;
  const auto& runs = j["runs"];
  std::vector<double> distances;
  double paid = 0, revives = 0;
  for (const auto& r : runs) {
    distances.push_back(r["distance"].get<double>());
    paid += r["coins_paid"].get<double>();
    revives += r["revives"].get<double>();
  }
  f.runsPerHour = static_cast<double>(runs.size()) / f.hours;
  f.medianDistance = Median(distances);
  f.longest = distances.empty() ? 0 : *std::max_element(distances.begin(), distances.end());
  f.revivesPerRun = runs.empty() ? 0 : revives / static_cast<double>(runs.size());
  std::vector<double> firstLives;
  double roadBlocks = 0;
  for (const auto& g : j["game_overs"]) {
    const bool roadBlock = g["cause"] == "roadblock";
    roadBlocks += roadBlock;
    if (g["revives_before"] == 0) {
      firstLives.push_back(g["seconds_driven"].get<double>());
      f.earlyRoadBlocks += roadBlock && g["seconds_driven"].get<double>() < 30;
    }
  }
  f.firstLifeSeconds = Median(firstLives);
  f.roadBlockShare = j["game_overs"].empty() ? 0 : roadBlocks / static_cast<double>(j["game_overs"].size());
  const auto& purchases = j["purchases"];
  if (!purchases.empty()) f.firstPurchaseMinute = purchases[0]["at_minute"].get<double>();
  if (purchases.size() >= kEverything) f.everythingMinute = purchases[kEverything - 1]["at_minute"].get<double>();
  for (const auto& c : j["claims"]) paid += c["coins"].get<double>();
  for (const auto& s : j["spins"]) paid += s["prize"].get<double>();
  f.coinsPerMinute = paid / (f.hours * 60);
  f.interstitialsPerHour = j["ads"]["interstitials_shown"].get<double>() / f.hours;
  f.rewardedPerHour = j["ads"]["rewarded_watched"].get<double>() / f.hours;
  for (const auto& b : j["damage_by_distance"]) {
    auto& [units, damage] = f.bands[b["from"].get<double>()];
    units += b["units"].get<double>();
    damage += b["damage_per_100_units"].get<double>() * b["units"].get<double>() / 100;
  }
  return f;
}

// The largest ratio of damage per distance between two bands at most 1000 units apart, over all
// of a skill's play together, in bands with enough street driven to say. The first band is the
// run's quiet start (no road blocks, no hordes at first) and is left out: what is measured is how
// the street grows harder after it.
double WorstDamageStep(const std::vector<Figures>& all) {
  std::map<double, std::pair<double, double>> bands;
  for (const Figures& f : all)
    for (const auto& [from, b] : f.bands) {
      bands[from].first += b.first;
      bands[from].second += b.second;
    }
  constexpr double kEnough = 5000;      // units
  constexpr double kQuietStart = 500;   // units: the first band's end
  double worst = 0;
  for (const auto& [from, a] : bands)
    for (const auto& [to, b] : bands)
      if (from >= kQuietStart && to > from && to - from <= 1000 && a.first >= kEnough && b.first >= kEnough && a.second > 0)
        worst = std::max(worst, (b.second / b.first) / (a.second / a.first));
  return worst;
}

std::string Minutes(double m) {
  if (!std::isfinite(m)) return "never";
  char buf[32];
  if (m >= 120)
    std::snprintf(buf, sizeof buf, "%.1f h", m / 60);
  else
    std::snprintf(buf, sizeof buf, "%.0f min", m);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::vector<Figures>>> skills;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--skill" && i + 1 < argc) {
      skills.push_back({argv[++i], {}});
      continue;
    }
    if (skills.empty()) {
      std::fprintf(stderr, "usage: balance_table --skill NAME REPORT... [--skill NAME REPORT...]\n");
      return 2;
    }
    std::ifstream in(a);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("game_overs") || !j["game_overs"].is_array()) {
      std::fprintf(stderr, "balance_table: %s is not a report of this game's bot\n", a.c_str());
      return 1;
    }
    skills.back().second.push_back(Read(j));
  }
  std::printf("| skill | seeds × hours | runs / h | median run | longest | first life | road blocks | early road blocks | "
              "revives / run | coins / min | first purchase | owns everything | interstitials / h | rewarded / h | "
              "worst damage step |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& [name, all] : skills) {
    auto med = [&](double Figures::*field) {
      std::vector<double> v;
      for (const Figures& f : all) v.push_back(f.*field);
      return Median(v);
    };
    std::printf("| %s | %zu × %.0f | %.1f | %.0f | %.0f | %.0f s | %.0f %% | %.0f | %.2f | %.0f | %s | %s | %.1f | %.1f | %.2f × |\n",
                name.c_str(), all.size(), med(&Figures::hours), med(&Figures::runsPerHour), med(&Figures::medianDistance),
                med(&Figures::longest), med(&Figures::firstLifeSeconds), 100 * med(&Figures::roadBlockShare),
                med(&Figures::earlyRoadBlocks), med(&Figures::revivesPerRun), med(&Figures::coinsPerMinute),
                Minutes(med(&Figures::firstPurchaseMinute)).c_str(), Minutes(med(&Figures::everythingMinute)).c_str(),
                med(&Figures::interstitialsPerHour), med(&Figures::rewardedPerHour), WorstDamageStep(all));
  }
  for (const auto& [name, all] : skills) {
    std::vector<double> first, everything;
    for (const Figures& f : all) {
      first.push_back(f.firstPurchaseMinute);
      everything.push_back(f.everythingMinute);
    }
    std::printf("BENCH balance skill=%s seeds=%zu first_purchase_min=%.1f everything_min=%.1f worst_damage_step=%.2f\n",
                name.c_str(), all.size(), Median(first), Median(everything), WorstDamageStep(all));
  }
  return 0;
}
