// The executable: command line, the headless demo run and the prefs tool.
#include "tests/test_support.h"

#include "core/date_time.h"
#include "core/saved_prefs.h"
#include "menu/daily_rewards.h"
#include "progress/saved_keys.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace {

using Result = CommandResult;

// Runs brixvale with args (stderr folded into the output), from a shell, after an optional env prefix.
Result RunBrixvale(const std::string& args, const std::string& env = "") {
  return RunCommand(env + BRX_BINARY + " " + args + " 2>&1");
}

// No display and no driver asked for: SDL would settle on its offscreen driver and play unseen for
// ever; the game says so and lets the bot drive its headless minute instead.
TEST(AppTest, WithoutADisplayTheBotDrivesAMinuteHeadless) {
  TempDir dir;
  const Result r = RunBrixvale("--seed 3 --save-dir '" + dir.Path().string() + "'",
                               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("cannot open a window: no display"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the bot drives a minute headless"), std::string::npos) << r.out;
}

TEST(AppTest, HelpAndBadOptions) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--help", 0, "--save-dir DIR"},
      {"-h", 0, "--save-dir DIR"},
      {"--version", 0, "brixvale " BRX_VERSION "\n"},
      {"--help", 0, "--version"},
      {"--bogus", 2, "unknown option --bogus"},
      {"--seconds", 2, "--seconds needs a value"},
      {"--seconds soon", 2, "not 'soon'"},
      {"--seed -4", 2, "--seed takes a whole number"},
      {"launch", 2, "unknown command launch"},
      {"--help", 0, "--time-server URL"},
      {"--time-server", 2, "--time-server needs a value"},
      {"--time-server ftp://127.0.0.1:21", 2, "must start with http:// or https://"},
      {"--time-server http://127.0.0.1:99999", 2, "port must be a number from 1 to 65535"},
      {"--time-server http://127.0.0.1:", 2, "port must be a number from 1 to 65535"},
      {"--time-server http://127.0.0.1:8080/api/timezone/etc/UTC/", 2, "a path, query or fragment"},
      {"--time-server 'http://user@time.example'", 2, "a user part"},
      {"--time-server 'http://time example'", 2, "spaces or control characters"},
      {"--time-server http://", 2, "no host"},
      {"--clock", 2, "--clock needs a value"},
      {"--clock tomorrow", 2, "--clock takes a date and time"},
      {"--clock 2026-02-30T10:00:00", 2, "not '2026-02-30T10:00:00'"},
      {"--time-zone Mars/Olympus", 2, "--time-zone takes a zone"},
      {"--help", 0, "--ad-fill F"},
      {"--help", 0, "--ad-delay S"},
      {"--ad-fill", 2, "--ad-fill needs a value"},
      {"--ad-fill 1.5", 2, "--ad-fill takes a share from 0 to 1, not '1.5'"},
      {"--ad-fill -0.1", 2, "--ad-fill takes a share from 0 to 1"},
      {"--ad-fill most", 2, "not 'most'"},
      {"--ad-delay -1", 2, "--ad-delay takes a number of seconds from 0 to 3600, not '-1'"},
      {"--ad-delay nan", 2, "not 'nan'"},
      // Values too big to count frames by, and empty ones that would quietly mean the default.
      {"--headless --seconds 1e18", 2, "--seconds takes a number of seconds from 0 to 31536000 (a year), not '1e18'"},
      {"--headless --tap Submit@1e30", 2, "--tap takes BUTTON@SECONDS"},
      // A name no control reads would press nothing.
      {"--headless --tap Nope@0.5", 2,
       "--tap takes BUTTON@SECONDS, not 'Nope@0.5': there is no button Nope; the buttons are Submit, Cancel, Pause, "
       "Jump, Fire1, Fire2, Fire3"},
      {"--headless --tap submit@0.5", 2, "there is no button submit"},
      {"--headless --scene Demo --seconds 1 --tap Fire3@0.5", 0, "demo: 1.00 s simulated"},
      {"--bench-render 1e18", 2, "--bench-render takes a number of seconds from 0 to 3600"},
      {"--headless --save-dir ''", 2, "--save-dir needs a value that is not empty"},
      {"--headless --scene ''", 2, "--scene needs a value that is not empty"},
      {"--headless --report ''", 2, "--report needs a value that is not empty"},
      {"--screenshot ''", 2, "--screenshot needs a value that is not empty"},
      // A window counts frames: less than one would never stop it.
      {"--seconds 0", 2, "--seconds 0 is less than one frame"},
      {"--seconds 0.001", 2, "is less than one frame"},
      {"--help", 0, "--window WxH"},
      {"--window", 2, "--window needs a value"},
      {"--window 540", 2, "--window takes WIDTHxHEIGHT"},
      {"--window 540x", 2, "not '540x'"},
      {"--window 0x720", 2, "not '0x720'"},
      {"--window 100000x720", 2, "not '100000x720'"},
      {"--help", 0, "--bot-skill SKILL"},
      {"--headless --autoplay --bot-skill pro", 2, "--bot-skill takes novice, careful or expert, not 'pro'"},
      {"--help", 0, "--start-distance M"},
      {"--start-distance -5", 2, "--start-distance takes a distance from 0 to 1000000, not '-5'"},
      {"--start-distance far", 2, "not 'far'"},
  };
  for (const Case& c : cases) {
    const Result r = RunBrixvale(c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ":\n" << r.out;
  }
}

TEST(AppTest, HeadlessDemoRunsTheLoopEndToEnd) {
  TempDir dir;
  const std::string args = "--headless --scene Demo --seconds 5 --seed 3 --save-dir " + dir.Path().string();
  const Result first = RunBrixvale(args);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("demo: 5.00 s simulated in 300 frames"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("gate: 'Box A' entered"), std::string::npos);
  EXPECT_NE(first.out.find("routine: 1 s of play passed"), std::string::npos);
  EXPECT_NE(first.out.find("delayed call: Announce ran"), std::string::npos);
  EXPECT_NE(first.out.find("DemoRuns = 1"), std::string::npos);
  const Result second = RunBrixvale(args);
  EXPECT_NE(second.out.find("DemoRuns = 2"), std::string::npos) << second.out;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh save's one error line: the title card, asked for as the menu opens on the consent
// panel, fills nothing before the consent, and its placement logs the failed load as an error.
void ExpectOnlyTheFirstStartsTitleCardRefused(const nlohmann::json& report, const std::string& out) {
  EXPECT_EQ(report["log_errors"], 1);
  EXPECT_NE(out.find("app open ad failed to load an ad with error : no fill before the player's consent"), std::string::npos)
      << out;
  EXPECT_EQ(report["ads"]["app_open_shown"], 0);
}

TEST(AppTest, SeededAutoplayReportIsReproducibleAndComplete) {
  TempDir a, b;
  std::string firstOut;
  for (const TempDir* d : {&a, &b}) {
    const Result r = RunBrixvale("--headless --autoplay --seed 11 --seconds 150 --save-dir " + d->Path().string() +
                                 " --report " + (d->Path() / "report.json").string());
    ASSERT_EQ(r.code, 0) << r.out;
    if (firstOut.empty()) firstOut = r.out;
  }
  const std::string first = ReadFile(a.Path() / "report.json");
  EXPECT_EQ(first, ReadFile(b.Path() / "report.json"));
  const auto report = nlohmann::json::parse(first);
  for (const char* key : {"seed", "seconds", "frames", "runs", "spawns", "pickups", "kills", "edge_bounces", "level_ups",
                          "menu_visits", "purchases", "selections", "saved_coins_end", "log_errors"})
    EXPECT_TRUE(report.contains(key)) << key;
  EXPECT_EQ(report["frames"], 9000);
  EXPECT_EQ(report["menu_visits"], 1);  // from the start-up scene through the first start into the run
  ASSERT_GE(report["runs"].size(), 1u);
  for (const auto& run : report["runs"]) {
    for (const char* key : {"distance", "score", "game_over_cause", "revives", "coins_paid", "vehicle", "weapon"})
      EXPECT_TRUE(run.contains(key)) << key;
    const auto& cause = run["game_over_cause"];
    EXPECT_TRUE(cause.is_null() || cause == "damage" || cause == "fuel" || cause == "roadblock") << cause;
  }
  // Every game over is listed, each life's drive timed from its run's start or its revive.
  std::size_t ended = 0;
  for (const auto& run : report["runs"]) ended += 1 + run["revives"].get<std::size_t>() - run["game_over_cause"].is_null();
  ASSERT_EQ(report["game_overs"].size(), ended);
  for (const auto& g : report["game_overs"]) {
    EXPECT_TRUE(g["cause"] == "damage" || g["cause"] == "fuel" || g["cause"] == "roadblock") << g;
    EXPECT_GT(g["distance"].get<double>(), 0) << g;
    EXPECT_GT(g["seconds_driven"].get<double>(), 0) << g;
    EXPECT_LT(g["seconds_driven"].get<double>(), 150) << g;
    EXPECT_GE(g["revives_before"].get<int>(), 0) << g;
  }
  EXPECT_GT(report["kills"]["ram"].get<int>(), 0);
  EXPECT_GT(report["runs"][0]["distance"].get<double>(), 300.0);  // the bot drives, not just sits
  ExpectOnlyTheFirstStartsTitleCardRefused(report, firstOut);
}

// The three kinds of player revive as their kind does, and the novice drives the shortest runs.
TEST(AppTest, EachBotSkillRevivesAsItsKindOfPlayerDoes) {
  struct Case {
    const char* skill;
    int mostRevivesPerRun;
    bool byAdvert;  // revives by advert at all
  };
  const Case cases[] = {{"novice", 1, false}, {"careful", 1, false}, {"expert", 3, true}};
  std::map<std::string, double> longest;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    TempDir dir;
    const auto file = dir.Path() / "report.json";
    const Result r = RunBrixvale(std::string("--headless --autoplay --ad-fill 1 --seed 5 --seconds 1500 --bot-skill ") +
                                 c.skill + " --save-dir " + dir.Path().string() + " --report " + file.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const auto report = nlohmann::json::parse(ReadFile(file));
    ASSERT_GE(report["runs"].size(), 2u);
    for (const auto& run : report["runs"]) {
      EXPECT_LE(run["revives"].get<int>(), c.mostRevivesPerRun);
      longest[c.skill] = std::max(longest[c.skill], run["distance"].get<double>());
    }
    EXPECT_EQ(report["ads"]["rewards"]["revive"].get<int>() > 0, c.byAdvert);
  }
  EXPECT_LT(longest["novice"], longest["careful"]);
}

// Error lines logged while the game starts (a damaged store moved aside) count in the report.
TEST(AppTest, ReportCountsErrorsLoggedBeforeTheRunStarts) {
  TempDir dir;
  std::ofstream(dir.Path() / "prefs.sqlite", std::ios::binary) << std::string(4096, '\x5a');
  const Result r = RunBrixvale("--headless --scene Demo --seconds 1 --seed 3 --save-dir " + dir.Path().string() +
                               " --report " + (dir.Path() / "report.json").string());
  ASSERT_EQ(r.code, 0) << r.out;
  ASSERT_NE(r.out.find("saved progress was damaged"), std::string::npos) << r.out;
  const auto report = nlohmann::json::parse(ReadFile(dir.Path() / "report.json"));
  EXPECT_GE(report["log_errors"].get<int>(), 1);
}

// Saved progress as `brixvale prefs list` prints it: key, then type, then the value as text.
std::map<std::string, std::string> StoreIn(const TempDir& dir) {
  const Result r = RunBrixvale("prefs list --save-dir " + dir.Path().string());
  std::map<std::string, std::string> store;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const auto key = line.find(' '), type = line.find(' ', key + 1);
    if (type != std::string::npos) store[line.substr(0, key)] = line.substr(type + 1);
  }
  return store;
}

// The bot plays the menu as a player would: a first start, back to the menu at least every third
// run, buying and selecting in the garages; what the report says it bought and selected is what
// the store holds at the end.
TEST(AppTest, AutoplayShopsInTheMenuAndTheReportAgreesWithTheStore) {
  struct Case {
    const char* name;
    int startCoins;  // 0: a fresh save, which is given 1000
    int seed;
    int seconds;
    int menuVisits, purchases, selections;  // at least
  };
  const Case cases[] = {
      {"rich from the start", 180000, 3, 900, 2, 2, 2},  // buys a weapon at once, a vehicle after the first run
      {"fresh save", 0, 11, 1200, 2, 0, 0},              // nothing affordable: back every third run all the same
  };
  const std::map<std::string, int> prices = {
      {"Vehicle_1", 100000}, {"Vehicle_2", 300000}, {"Vehicle_3", 700000}, {"Vehicle_4", 1000000},
      {"Weapon_0", 75000},   {"Weapon_1", 150000},  {"Weapon_2", 280000},  {"Weapon_3", 350000}, {"Weapon_4", 550000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string at = " --save-dir " + dir.Path().string();
    if (c.startCoins) {
      ASSERT_EQ(RunBrixvale("prefs set SavedCoins int " + std::to_string(c.startCoins) + at).code, 0);
    }
    const auto file = dir.Path() / "report.json";
    const Result r = RunBrixvale("--headless --autoplay --seed " + std::to_string(c.seed) + " --seconds " +
                                 std::to_string(c.seconds) + at + " --report " + file.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const auto report = nlohmann::json::parse(ReadFile(file));
    auto store = StoreIn(dir);

    // The first start: consent, profile, no driving tips.
    EXPECT_EQ(store["PP_aggred"], "1");
    EXPECT_EQ(store["GamerID"], "Autoplay Bot");
    EXPECT_EQ(store["hasTuitorials"], "0");
    EXPECT_NE(store["Gender_Val"], "");
    EXPECT_NE(store["Avatar_Val"], "");

    const auto& runs = report["runs"];
    ASSERT_GE(runs.size(), 1u);
    const long long visits = report["menu_visits"];
    EXPECT_GE(visits, c.menuVisits);
    EXPECT_GE(visits, 1 + static_cast<long long>(runs.size() - 1) / 3);  // every run after a third one came from the menu

    // Every purchase owns its key at its price, and the coins add up.
    EXPECT_GE(report["purchases"].size(), static_cast<std::size_t>(c.purchases));
    long long coins = c.startCoins ? c.startCoins : 1000;
    for (const auto& run : runs) coins += run["coins_paid"].get<long long>();
    for (const auto& claim : report["claims"]) coins += claim["coins"].get<long long>();
    for (const auto& spin : report["spins"]) coins += spin["prize"].get<long long>();
    EXPECT_GE(report["claims"].size(), 1u);  // the reward waiting on a fresh calendar
    EXPECT_GE(report["spins"].size(), 1u);   // and the spin that is ready at first
    EXPECT_EQ(store["hasTuitorials"], "0");  // the tips were read to their close
    double lastMinute = 0;
    for (const auto& p : report["purchases"]) {
      EXPECT_GE(p["at_minute"].get<double>(), lastMinute);  // in the order they came, within the play
      lastMinute = p["at_minute"].get<double>();
      EXPECT_LE(lastMinute, c.seconds / 60.0);
      const std::string key = p["key"];
      EXPECT_EQ(store[key], "1") << key;
      ASSERT_TRUE(prices.count(key)) << key;
      EXPECT_EQ(p["price"], prices.at(key)) << key;
      EXPECT_GE(p["balance_after"].get<int>(), 0) << key;
      coins -= p["price"].get<long long>();
    }
    EXPECT_EQ(report["saved_coins_end"].get<long long>(), coins);
    EXPECT_EQ(store["SavedCoins"], std::to_string(coins));

    // The last selection of each kind is the stored one, and it is owned.
    EXPECT_GE(report["selections"].size(), static_cast<std::size_t>(c.selections));
    std::map<std::string, int> last;
    for (const auto& s : report["selections"]) last[s["key"]] = s["index"];
    for (const auto& [key, index] : last) {
      EXPECT_EQ(store[key], std::to_string(index)) << key;
      EXPECT_EQ(store[(key == "SelectedVehicle" ? "Vehicle_" : "Weapon_") + std::to_string(index)], "1") << key;
    }
    if (last.count("SelectedWeapon")) {
      EXPECT_EQ(store["WeaponSelected"], "1");
      EXPECT_NE(store["SelectedVehicle"], "0");  // with a weapon it drives a vehicle that carries one
    }
    // The last run drove what the store holds (unless play stopped in the menu, after a choice).
    const auto& drove = runs.back();
    if (report["end"]["scene"] == "BRXRun") {
      EXPECT_EQ(std::to_string(drove["vehicle"].get<int>()), store.count("SelectedVehicle") ? store["SelectedVehicle"] : "0");
      if (store["WeaponSelected"] == "1")
        EXPECT_EQ(drove["weapon"], std::stoi(store["SelectedWeapon"]));
      else
        EXPECT_TRUE(drove["weapon"].is_null());
    }
    ExpectOnlyTheFirstStartsTitleCardRefused(report, r.out);

    // Every key the play wrote is one the game declares, stored as the type it is declared with.
    const Result list = RunBrixvale("prefs list" + at);
    std::istringstream lines(list.out);
    int keys = 0;
    for (std::string key, type, rest; lines >> key >> type && std::getline(lines, rest); ++keys) {
      const SavedKey* declared = SavedKeys::Find(key);
      ASSERT_NE(declared, nullptr) << key << " is written but not declared";
      EXPECT_EQ(type, SavedPrefs::TypeName(declared->Type())) << key;
    }
    EXPECT_GE(keys, 15);
  }
}

// A value of another type under one of the game's keys reads as its fallback; play never stores a
// sum, a count or a best made from that fallback over it, and says so naming the key.
TEST(AppTest, PlayLeavesValuesItCannotReadAsTheyAre) {
  TempDir dir;
  const std::string at = " --save-dir " + dir.Path().string();
  const std::map<std::string, std::pair<std::string, std::string>> odd = {
      {"SavedCoins", {"float", "250000"}},
      {"HighestDistance", {"int", "60000"}},
      {"claimed_days", {"float", "2.5"}},
      {"Completed_days", {"string", "three"}},
  };
  for (const auto& [key, value] : odd) ASSERT_EQ(RunBrixvale("prefs set " + key + " " + value.first + " " + value.second + at).code, 0);
  const auto file = dir.Path() / "report.json";
  const Result r = RunBrixvale("--headless --autoplay --seed 7 --ad-fill 0 --seconds 1500" + at + " --report " + file.string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = nlohmann::json::parse(ReadFile(file));
  ASSERT_GE(report["runs"].size(), 2u);
  const Result list = RunBrixvale("prefs list" + at);
  for (const auto& [key, value] : odd) {
    EXPECT_NE(list.out.find(key + " " + value.first + " " + value.second + "\n"), std::string::npos) << key << " in\n" << list.out;
    EXPECT_NE(r.out.find("'" + key + "' holds a" + (value.first == "int" ? "n " : " ") + value.first + " where the game keeps"), std::string::npos) << key;
  }
  EXPECT_NE(r.out.find("what the game worked out from it is not stored"), std::string::npos);
}

TEST(AppTest, WithoutASeedEveryLaunchDrivesADifferentStreet) {
  std::vector<std::uint64_t> seeds;
  for (int i = 0; i < 2; ++i) {
    TempDir d;
    const auto report = d.Path() / "report.json";
    const Result r = RunBrixvale("--headless --autoplay --seconds 20 --save-dir " + d.Path().string() + " --report " +
                                 report.string());
    ASSERT_EQ(r.code, 0) << r.out;
    seeds.push_back(nlohmann::json::parse(ReadFile(report))["seed"].get<std::uint64_t>());
  }
  EXPECT_NE(seeds[0], seeds[1]);  // the report names the seed each launch drew
}

// Headless play asks no web time service unless one is given; given one, the menu's calendar asks
// it once a minute, waits for each reply, and the same seed and server give the same store.
TEST(AppTest, HeadlessMenuAsksTheTimeServerItIsGivenAndReplays) {
  // Days after the build's (the game takes no time before it), as the text of a date at an hour.
  auto day = [](int after, int hour) {
    const DateTime d = DailyRewards::BuildDate().AddTicks(after * DateTime::kTicksPerDay);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:00:00", d.Year(), d.Month(), d.Day(), hour);
    return std::string(text);
  };
  httplib::Server server;
  std::mutex mutex;
  int requests = 0;
  server.Get("/api/timezone/etc/UTC/", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ++requests;  // a day later with every request, from the morning before the clock's evening
    res.set_content(R"({"datetime":")" + day(requests, 8) + R"(.123456+00:00","unixtime":0})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();  // a stop() before the listen would be lost
  const std::string clock = day(1, 22);
  const std::string menu = "--headless --scene BRXStartMenu --seed 5 --clock " + clock + " --time-zone Europe/Berlin";

  TempDir offline;
  const Result quiet = RunBrixvale(menu + " --seconds 125 --save-dir " + offline.Path().string());
  EXPECT_EQ(quiet.code, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("web request"), std::string::npos) << quiet.out;
  EXPECT_NE(quiet.out.find("simulated clock from " + clock), std::string::npos) << quiet.out;

  const Result refused = RunBrixvale(menu + " --seconds 65 --time-server http://127.0.0.1:1 --save-dir " + offline.Path().string());
  EXPECT_EQ(refused.code, 0) << refused.out;
  EXPECT_NE(refused.out.find("web request http://127.0.0.1:1/api/timezone/etc/UTC/ failed"), std::string::npos) << refused.out;

  std::vector<std::string> stores;
  for (int i = 0; i < 2; ++i) {
    {
      std::lock_guard lock(mutex);
      requests = 0;
    }
    TempDir d;
    const Result r = RunBrixvale(menu + " --seconds 185 --time-server http://127.0.0.1:" + std::to_string(port) +
                                 "/ --save-dir " + d.Path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(RunBrixvale("prefs get Completed_days --save-dir " + d.Path().string()).out, "2\n");
    stores.push_back(RunBrixvale("prefs list --save-dir " + d.Path().string()).out);
  }
  EXPECT_EQ(stores[0], stores[1]);
  server.stop();
  thread.join();
}

TEST(AppTest, PrefsToolSetsGetsAndLists) {
  TempDir dir;
  const std::string at = " --save-dir " + dir.Path().string();
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"prefs set SavedCoins int 1500", 0, ""},
      {"prefs set HighestDistance float 60000.5", 0, ""},
      {"prefs set GamerID string 'Road Hog'", 0, ""},
      {"prefs get SavedCoins", 0, "1500\n"},
      {"prefs get GamerID", 0, "Road Hog\n"},
      {"prefs list", 0, "HighestDistance float 60000.5\nSavedCoins int 1500\n"},
      {"prefs get Missing", 1, "no key 'Missing'"},
      {"prefs set SavedCoins int lots", 2, "not a 32-bit integer: lots"},
      {"prefs set SavedCoins int 99999999999", 2, "not a 32-bit integer"},
      {"prefs set X float nan", 2, "not a finite number"},
      {"prefs set X bool 1", 2, "TYPE is int, float or string"},
      {"prefs frobnicate", 2, "say list"},
      // Negative values are values, not options; a float too small for a float rounds to 0.
      {"prefs set Lean int -5", 0, ""},
      {"prefs get Lean", 0, "-5\n"},
      {"prefs set Drop float -2.5", 0, ""},
      {"prefs get Drop", 0, "-2.5\n"},
      {"prefs set Tiny float 1e-50", 0, ""},
      {"prefs get Tiny", 0, "0\n"},
      {"prefs set Huge float 1e39", 2, "not a finite number in the float range: 1e39"},
      {"prefs set Motto string -ram-", 0, ""},
      {"prefs get Motto", 0, "-ram-\n"},
      // A line break in a value is printed escaped, so it cannot fake a line of its own.
      {"prefs set GamerID string \"$(printf 'Road\\nSavedCoins int 9\\\\')\"", 0, ""},
      {"prefs get GamerID", 0, "Road\\nSavedCoins int 9\\\\\n"},
      {"prefs list", 0, "GamerID string Road\\nSavedCoins int 9\\\\\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunBrixvale(std::string(c.args) + at);
    EXPECT_EQ(r.code, c.code) << c.args << ":\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ":\n" << r.out;
  }
  EXPECT_EQ(RunBrixvale("prefs get SavedCoins" + at).out, "1500\n");  // a refused set changed nothing
  EXPECT_EQ(StoreIn(dir)["SavedCoins"], "1500");  // and no value faked a line of its own
}

}  // namespace
