// The daily-reward calendar: days counted from a local web time server, claims, the countdown, the
// rare item, the restart after the last slot, bad replies, and a seeded menu session that replays.
#include "tests/test_support.h"
#include "tests/store_file.h"

#include <httplib.h>
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/run_report.h"
#include "core/animator_ref.h"
#include "core/audio_player.h"
#include "core/canvas.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "core/web_client.h"
#include "menu/daily_rewards.h"
#include "menu/game_manager.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"

namespace {

// A web time service on 127.0.0.1 whose reply the test sets; it counts the requests it gets.
class TimeServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    int delayMs = 0;  // a server too slow for the client's timeout
  };
  TimeServer() {
    server_.Get(DailyRewards::kTimePath, [this](const httplib::Request&, httplib::Response& res) {
      Reply r;
      {
        std::lock_guard lock(mutex_);
        ++requests_;
        r = next_ ? next_(requests_) : reply_;
      }
      if (r.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
      res.status = r.status;
      res.set_content(r.body, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();  // a stop() before the listen would be lost
  }
  ~TimeServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Set(Reply r) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(r);
  }
  // A reply as the real services write it, with members the calendar does not read.
  static std::string Body(const std::string& datetime) {
    return R"({"abbreviation":"UTC","client_ip":"127.0.0.1","datetime":")" + datetime +
           R"(","day_of_week":3,"dst":false,"timezone":"Etc/UTC","unixtime":1798020930,"utc_offset":"+00:00"})";
  }
  void Time(const std::string& datetime) { Set({200, Body(datetime), 0}); }
  // The reply to the n-th request (from 1), instead of the fixed one.
  void Script(std::function<Reply(int)> next) {
    std::lock_guard lock(mutex_);
    next_ = std::move(next);
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  Reply reply_;
  std::function<Reply(int)> next_;
  int requests_ = 0;
};

// Local wall time in the test's zone (Tokyo: nine hours ahead of UTC all year).
DateTime Local(int y, int mo, int d, int h, int mi, int s = 0) {
  return *DateTime::FromCivil(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}

// The calendar on a small scene: 30 bare slots, the labels, the popup and the menu's coins.
class DailyRewardsTest : public EngineTest {
 protected:
  // A build older than the test's days (the real one is the day the build was configured).
  inline static const DateTime kBuiltOn = *DateTime::FromCivil(2026, 12, 1, 0, 0, 0, 0, DateTimeKind::Utc);

  DailyRewardsTest() {
    engine.Web().SetWaitForReplies(true);  // each reply arrives the frame after its request
    engine.GetClock().SetTimeZone("Asia/Tokyo");
    engine.GetClock().SetFixed(Local(2026, 12, 23, 10, 0));
    media.Prepare(sounds::kAll);
    engine.RegisterScene("Menu", [this](Scene& s) {
      SceneObject& menu = s.CreateObject("Menu");
      gm = &menu.Add<GameManager>();
      r = &menu.Add<DailyRewards>();
      r->gameManager = *gm;
      SceneObject& panel = s.CreateObject("Calendar");
      for (int n = 0; n < DailyRewards::kSlots; ++n) {
        SceneObject& slot = s.CreateObject("Slot", &panel);
        slot.Add<UiButton>().onClick.Add(*r, &DailyRewards::claim, n);
        r->Reward_Claim_BT.emplace_back(slot);
        r->Reward_Locks.emplace_back(s.CreateObject("Lock", &slot));
        r->Reward_Claimed_IMG.emplace_back(s.CreateObject("Claimed", &slot));
      }
      r->DailyReward_panel = panel;
      r->timer_display = s.CreateObject("Timer").Add<UiText>();
      SceneObject& popup = s.CreateObject("Popup");
      r->rewardPopup_panel = popup;
      r->RewardPop_Text = s.CreateObject("Text", &popup).Add<UiText>();
      r->Skull = s.CreateObject("Coin", &popup);
      r->Gun = s.CreateObject("Gun", &popup);
      r->anim = s.CreateObject("Daily").Add<AnimatorRef>();
      auto& sound = s.CreateObject("ClaimSound").Add<AudioPlayer>();
      sound.clip = &sounds::kDailyReward;
      r->callAudio = sound;
      r->timeServer = server.Base();
      r->timeRequest = WebOptions{0.5f, 0.3f, 2, 4096};
      r->builtOn = kBuiltOn;
    });
  }
  // (Re)starts the menu, as a new launch does: the store stays.
  void Open() {
    engine.LoadScene("Menu");
    Tick();
  }
  void OpenPanel() {
    r->DailyReward_panel->SetActive(true);
    Tick();
  }
  // One fetch now, its reply applied and shown; the request is checked to have gone out.
  void Fetch() {
    const int before = server.Requests();
    r->UTC_Timer = DailyRewards::kFetchEverySeconds;
    Tick(3);
    EXPECT_EQ(server.Requests(), before + 1);
  }
  void FetchAt(const std::string& datetime) {
    server.Time(datetime);
    Fetch();
  }
  UiButton& Control(int n) { return *r->Reward_Claim_BT[static_cast<std::size_t>(n)]->Get<UiButton>(); }
  bool Locked(int n) { return r->Reward_Locks[static_cast<std::size_t>(n)]->ActiveSelf(); }
  bool Marked(int n) { return r->Reward_Claimed_IMG[static_cast<std::size_t>(n)]->ActiveSelf(); }
  std::string Label() { return r->timer_display->text; }
  std::map<std::string, std::string> Store() {
    std::map<std::string, std::string> all;
    prefs.ForEach([&](const std::string& k, SavedPrefs::Type, const std::string& v) { all[k] = v; });
    return all;
  }
  DateTime StoredDay() {
    return DateTime::FromBinary(std::stoll(prefs.GetString("Utcdatetime")), engine.GetClock().Zone());
  }
  // A store in which slot 0 is claimed and the day of 23 December (local) is counted.
  void FirstDayClaimed() {
    prefs.SetInt("Completed_days", 0);
    prefs.SetInt("claimed_days", 0);
    prefs.SetInt("Claimed0", 1);
    prefs.SetString("Utcdatetime", std::to_string(Local(2026, 12, 23, 9, 0).ToBinary(engine.GetClock().Zone())));
  }

  TimeServer server;
  SavedPrefs& prefs = engine.Prefs();
  GameManager* gm = nullptr;
  DailyRewards* r = nullptr;
};

TEST_F(DailyRewardsTest, FreshInstallIsReadyAndSlotZeroPaysOnceWithTheCoinPicture) {
  Open();
  EXPECT_EQ(Label(), "Ready!!");
  EXPECT_TRUE(r->anim->GetBool("play"));
  EXPECT_FALSE(r->DailyReward_panel->ActiveSelf());  // opened by a menu control
  OpenPanel();
  EXPECT_TRUE(Control(0).interactable);
  EXPECT_FALSE(Locked(0));
  EXPECT_FALSE(Control(1).interactable);
  EXPECT_TRUE(Locked(1));
  EXPECT_TRUE(Locked(29));

  Control(0).Click();
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 1500);
  EXPECT_EQ(gm->Coins, 1500);
  EXPECT_EQ(prefs.GetInt("Claimed0"), 1);
  EXPECT_EQ(prefs.GetInt("claimed_days"), 0);
  EXPECT_TRUE(r->rewardPopup_panel->ActiveSelf());
  EXPECT_EQ(r->RewardPop_Text->text, "500");
  EXPECT_TRUE(r->Skull->ActiveSelf());
  EXPECT_FALSE(r->Gun->ActiveSelf());
  EXPECT_EQ(media.SoundCount("DailyReward"), 1);
  Tick();
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(Control(0).interactable);  // claimed: not again
  EXPECT_NE(Label(), "Ready!!");
  EXPECT_FALSE(r->anim->GetBool("play"));

  // Neither the claimed slot, a locked one nor one outside the calendar pays anything.
  const auto before = Store();
  for (int slot : {0, 1, 29, -1, 30, 99}) r->claim(slot);
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(media.SoundCount("DailyReward"), 1);

  Tick(static_cast<int>(DailyRewards::kPopupSeconds * 60) - 4);
  EXPECT_TRUE(r->rewardPopup_panel->ActiveSelf());
  Tick(4);
  EXPECT_FALSE(r->rewardPopup_panel->ActiveSelf());
}

TEST_F(DailyRewardsTest, FetchesComeEveryMinuteAndTheFirstOnlyStoresTheDay) {
  server.Time("2026-12-23T05:00:00.5+00:00");  // 14:00 in Tokyo
  Open();
  Tick(59 * 60);
  EXPECT_EQ(server.Requests(), 0);
  Tick(62);
  EXPECT_EQ(server.Requests(), 1);
  ASSERT_TRUE(prefs.HasKey("Utcdatetime"));
  const std::int64_t packed = std::stoll(prefs.GetString("Utcdatetime"));
  EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 2u);  // a local date-time
  EXPECT_EQ(StoredDay(), Local(2026, 12, 23, 14, 0).AddTicks(DateTime::kTicksPerSecond / 2));
  EXPECT_EQ(r->Completed_days, 0);
  EXPECT_EQ(prefs.GetInt("Completed_days", -1), -1);  // nothing counted
  Tick(60 * 60);
  EXPECT_EQ(server.Requests(), 2);  // the next one a minute later
  EXPECT_EQ(r->Completed_days, 0);  // the same day again
}

TEST_F(DailyRewardsTest, TheNextLocalDayUnlocksTheNextSlotWhateverTheUtcDate) {
  FirstDayClaimed();
  Open();
  EXPECT_NE(Label(), "Ready!!");
  FetchAt("2026-12-23T14:59:59Z");  // 23:59:59 in Tokyo: the same local day
  EXPECT_EQ(r->Completed_days, 0);
  FetchAt("2026-12-23T15:00:00Z");  // midnight in Tokyo, still the 23rd in UTC
  EXPECT_EQ(r->Completed_days, 1);
  EXPECT_EQ(prefs.GetInt("Completed_days"), 1);
  EXPECT_EQ(StoredDay(), Local(2026, 12, 24, 0, 0));
  EXPECT_EQ(Label(), "Ready!!");
  OpenPanel();
  EXPECT_TRUE(Control(1).interactable);
  EXPECT_FALSE(Locked(1));
  EXPECT_TRUE(Locked(2));
}

TEST_F(DailyRewardsTest, DaysAwayCountOneAndTheSameOrAnEarlierDateChangesNothing) {
  struct Case {
    const char* datetime;
    int completed;
    bool deviceMovedOn;  // its clock at the reply's time: it was off for days
  };
  const Case cases[] = {
      {"2026-12-28T03:00:00Z", 1, true},   // five days away: one day
      {"2026-12-23T14:00:00Z", 0, false},  // the same local date, later in it
      {"2026-12-23T00:00:00Z", 0, false},  // the same local date, earlier in it
      {"2026-12-20T03:00:00Z", 0, false},  // an earlier date (a wrong clock somewhere)
  };
  for (const Case& c : cases) {
    FirstDayClaimed();
    engine.GetClock().SetFixed(c.deviceMovedOn ? *DateTime::ParseIso8601(c.datetime) : Local(2026, 12, 23, 10, 0));
    Open();
    const auto before = Store();
    FetchAt(c.datetime);
    EXPECT_EQ(r->Completed_days, c.completed) << c.datetime;
    if (c.completed == 0) {
      EXPECT_EQ(Store(), before) << c.datetime;
    }
    FetchAt(c.datetime);  // the same reply again counts nothing more
    EXPECT_EQ(r->Completed_days, c.completed) << c.datetime;
  }
}

// The countdown runs to the next local midnight (the old formula overshot it, 11h09m00s at 13:45),
// reads 0h00m00s past it until a fetch counts the day, and never goes negative.
TEST_F(DailyRewardsTest, CountdownRunsToTheNextLocalMidnight) {
  struct Case {
    int hour, minute;
    const char* label;
  };
  const Case cases[] = {
      {13, 45, "10h15m00s"},
      {23, 0, "1h00m00s"},
      {0, 59, "23h01m00s"},
      {12, 55, "11h05m00s"},
  };
  FirstDayClaimed();
  for (const Case& c : cases) {
    engine.GetClock().SetFixed(Local(2026, 12, 23, c.hour, c.minute));
    Open();
    EXPECT_EQ(Label(), c.label) << c.hour << ":" << c.minute;
    EXPECT_FALSE(r->anim->GetBool("play"));
  }
  engine.GetClock().SetSimulated(Local(2026, 12, 23, 23, 59, 58));
  Open();
  EXPECT_EQ(Label(), "0h00m02s");
  Tick(60);  // the simulated clock moves with the frames
  EXPECT_EQ(Label(), "0h00m01s");
  Tick(60 * 5);
  EXPECT_EQ(Label(), "0h00m00s");  // past midnight, no fetch yet
  Tick(60 * 60 * 2);
  EXPECT_EQ(Label(), "0h00m00s");
  EXPECT_NEAR(prefs.GetFloat("MStowait"), 2000.0f, 20.0f);  // stored when the countdown was set
}

// Whatever goes wrong with a fetch, nothing changes and the next one comes a minute later.
TEST_F(DailyRewardsTest, EveryBadReplyChangesNothingAndTheNextFetchFollowsAMinuteLater) {
  const std::string nextDay = TimeServer::Body("2026-12-24T01:00:00Z");
  struct Case {
    const char* name;
    TimeServer::Reply reply;
    const char* address;  // instead of the server's
  };
  const Case cases[] = {
      {"refused", {200, nextDay, 0}, "http://127.0.0.1:1"},
      {"a malformed address", {200, nextDay, 0}, "http://127.0.0.1:99999"},
      {"a port past any integer", {200, nextDay, 0}, "http://127.0.0.1:99999999999"},
      {"not an address", {200, nextDay, 0}, "time server"},
      {"timeout", {200, nextDay, 800}, nullptr},
      {"error status", {503, nextDay, 0}, nullptr},
      {"empty", {200, "", 0}, nullptr},
      {"not JSON", {200, "<html>time</html>", 0}, nullptr},
      {"a JSON array", {200, "[\"2026-12-24T01:00:00Z\"]", 0}, nullptr},
      {"datetime missing", {200, R"({"utc_datetime":"2026-12-24T01:00:00Z"})", 0}, nullptr},
      {"datetime a number", {200, R"({"datetime":1798077600})", 0}, nullptr},
      {"datetime unparsable", {200, TimeServer::Body("Thursday morning"), 0}, nullptr},
      {"datetime half a date", {200, TimeServer::Body("2026-12-24T01:00"), 0}, nullptr},
      {"datetime out of range", {200, TimeServer::Body("9999-12-31T23:59:59-01:00"), 0}, nullptr},
      {"datetime before year 1", {200, TimeServer::Body("0001-01-01T00:00:00+01:00"), 0}, nullptr},
      {"body over the cap", {200, TimeServer::Body("2026-12-24T01:00:00Z") + std::string(5000, ' '), 0}, nullptr},
  };
  for (const Case& c : cases) {
    FirstDayClaimed();
    Open();
    if (c.address) r->timeServer = c.address;
    server.Set(c.reply);
    const auto before = Store();
    const int requests = server.Requests();
    r->UTC_Timer = DailyRewards::kFetchEverySeconds;
    Tick(2);
    EXPECT_EQ(server.Requests(), requests + (c.address ? 0 : 1)) << c.name;
    EXPECT_EQ(Store(), before) << c.name;
    EXPECT_EQ(r->Completed_days, 0) << c.name;
    EXPECT_NE(Label(), "Ready!!") << c.name;
    // The next fetch, a minute later, to a server that answers well, counts the day.
    r->timeServer = server.Base();
    server.Time("2026-12-24T01:00:00.123456789Z");
    Tick(60 * 60 - 4);
    EXPECT_EQ(server.Requests(), requests + (c.address ? 0 : 1)) << c.name;
    Tick(6);
    EXPECT_EQ(r->Completed_days, 1) << c.name;
  }
}

// A reply that cannot be the time now (before the build, or more than two days beyond the
// device's clock) is a bad reply: it counts nothing, stores nothing, and the next true day still
// counts. Up to two days beyond the clock is a clock that drifted, and counts.
TEST_F(DailyRewardsTest, ARepliedTimeThatCannotBeTrueIsABadReply) {
  struct Case {
    const char* datetime;
    bool taken;
  };
  const Case cases[] = {
      {"9000-01-01T00:00:00Z", false},
      {"2026-12-25T01:00:01Z", false},  // the device's clock is 01:00 UTC on the 23rd
      {"2026-11-30T23:59:59Z", false},  // before the build
      {"2026-12-25T01:00:00Z", true},   // two days beyond the clock
      {"2026-12-24T01:00:00Z", true},
  };
  for (const Case& c : cases) {
    FirstDayClaimed();
    Open();
    const auto before = Store();
    Log::Capture log;
    FetchAt(c.datetime);
    EXPECT_EQ(r->Completed_days, c.taken ? 1 : 0) << c.datetime;
    EXPECT_EQ(log.Contains("ignored as a bad reply"), !c.taken) << c.datetime;
    if (c.taken) continue;
    EXPECT_EQ(Store(), before) << c.datetime;
    EXPECT_NE(Label(), "Ready!!") << c.datetime;
    FetchAt("2026-12-24T01:00:00Z");  // the true next day
    EXPECT_EQ(r->Completed_days, 1) << c.datetime;
    EXPECT_EQ(StoredDay(), Local(2026, 12, 24, 10, 0)) << c.datetime;
  }
}

// A stored day more than two days beyond both the device's clock and a good reply (an older build
// took a far-future reply) gives way to the reply's day, counting none, and the days after it
// count again. A stored day within two days of either stays, and the reply changes nothing.
TEST_F(DailyRewardsTest, AStoredDayBeyondTheClockAndTheReplyGivesWayToTheReply) {
  struct Case {
    const char* name;
    DateTime stored, device;
    const char* reply;
    bool replaced;
  };
  const Case cases[] = {
      {"year 9000", Local(9000, 1, 1, 9, 0), Local(2026, 12, 24, 10, 0), "2026-12-24T01:00:00Z", true},
      {"three days ahead", Local(2026, 12, 27, 10, 0), Local(2026, 12, 24, 10, 0), "2026-12-24T01:00:00Z", true},
      {"within two days of the clock", Local(2026, 12, 26, 9, 0), Local(2026, 12, 24, 10, 0), "2026-12-23T03:00:00Z", false},
      {"the clock as far ahead", Local(9000, 1, 1, 9, 0), Local(9000, 1, 1, 10, 0), "2026-12-24T01:00:00Z", false},
  };
  for (const Case& c : cases) {
    FirstDayClaimed();
    prefs.SetString("Utcdatetime", std::to_string(c.stored.ToBinary(engine.GetClock().Zone())));
    engine.GetClock().SetFixed(c.device);
    Open();
    const auto before = Store();
    FetchAt(c.reply);
    EXPECT_EQ(r->Completed_days, 0) << c.name;
    EXPECT_EQ(prefs.GetInt("Completed_days"), 0) << c.name;
    EXPECT_NE(Label(), "Ready!!") << c.name;
    if (!c.replaced) {
      EXPECT_EQ(Store(), before) << c.name;
      continue;
    }
    EXPECT_EQ(StoredDay(), DateTime::ParseIso8601(c.reply)->ToLocal(engine.GetClock().Zone())) << c.name;
    engine.GetClock().SetFixed(Local(2026, 12, 25, 10, 0));
    FetchAt("2026-12-25T01:00:00Z");
    EXPECT_EQ(r->Completed_days, 1) << c.name;
  }
}

TEST_F(DailyRewardsTest, RepliesAreReadAsRealServicesWriteThem) {
  for (const char* datetime : {"2026-12-24T10:00:00.123456+09:00", "2026-12-24T01:00:00Z", "2026-12-24T01:00:00.1Z",
                               "2026-12-23T20:00:00.123456789-05:00", "2026-12-24T01:00:00+00:00"}) {
    FirstDayClaimed();
    Open();
    FetchAt(datetime);
    EXPECT_EQ(r->Completed_days, 1) << datetime;
    EXPECT_EQ(r->uTC_TimeConvertion.datetime, datetime);
    EXPECT_EQ(StoredDay().Hour(), 10) << datetime;  // local time in Tokyo
  }
}

// The stored day is the decimal of the packed 64-bit form: kind "local" in the top bits, the UTC
// instant's ticks below; read back in the zone it is the same local time.
TEST_F(DailyRewardsTest, StoredDayRoundTripsThroughThePackedForm) {
  FirstDayClaimed();
  Open();
  FetchAt("2026-12-24T01:02:03.4567891Z");
  const std::int64_t packed = std::stoll(prefs.GetString("Utcdatetime"));
  EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 2u);
  const DateTime utc = *DateTime::ParseIso8601("2026-12-24T01:02:03.4567891Z");
  EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::uint64_t>(packed) & 0x3FFFFFFFFFFFFFFFull), utc.Ticks());
  EXPECT_EQ(StoredDay(), r->urlDateTime);
  EXPECT_EQ(StoredDay(), utc.ToLocal(engine.GetClock().Zone()));
  Open();  // a new launch reads it back: the same day again counts nothing
  FetchAt("2026-12-24T14:00:00Z");
  EXPECT_EQ(r->Completed_days, 1);
}

// The second slot grants the cheapest weapon not owned yet, stored as a purchase at no price, and
// says which; with every weapon owned it pays what its neighbours pay.
TEST_F(DailyRewardsTest, TheRareItemIsTheCheapestWeaponNotOwned) {
  struct Case {
    std::vector<const char*> owned;
    const char* granted;  // none: coins
    const char* text;
  };
  const Case cases[] = {
      {{}, "Weapon_0", "Hey, you have Unlocked a rare Item: the C702"},
      {{"Weapon_0", "Weapon_2"}, "Weapon_1", "Hey, you have Unlocked a rare Item: the M19"},
      {{"Weapon_0", "Weapon_1", "Weapon_2", "Weapon_3", "Weapon_4"}, nullptr, "500"},
  };
  for (const Case& c : cases) {
    FirstDayClaimed();
    prefs.SetInt("Completed_days", 1);
    prefs.SetInt("SavedCoins", 2000);
    prefs.SetInt("Claimed1", 0);
    for (const char* key : {"Weapon_0", "Weapon_1", "Weapon_2", "Weapon_3", "Weapon_4"}) prefs.SetInt(key, 0);
    for (const char* key : c.owned) prefs.SetInt(key, 1);
    Open();
    ASSERT_EQ(Label(), "Ready!!");
    r->claim(1);
    EXPECT_EQ(r->RewardPop_Text->text, c.text);
    EXPECT_EQ(prefs.GetInt("Claimed1"), 1);
    if (c.granted) {
      EXPECT_EQ(prefs.GetInt(c.granted), 1) << c.granted;
      EXPECT_EQ(prefs.GetInt("SavedCoins"), 2000);
      EXPECT_EQ(r->grantedItem, c.granted);
      EXPECT_TRUE(r->Gun->ActiveSelf());
      EXPECT_FALSE(r->Skull->ActiveSelf());
      EXPECT_EQ(prefs.GetInt("SelectedWeapon", -1), -1);  // owned, not chosen for the player
    } else {
      EXPECT_EQ(prefs.GetInt("SavedCoins"), 2500);
      EXPECT_EQ(r->reward, 500);
      EXPECT_TRUE(r->grantedItem.empty());
      EXPECT_FALSE(r->Gun->ActiveSelf());
      EXPECT_TRUE(r->Skull->ActiveSelf());
    }
  }
}

// A rare item whose grant is refused (the purchase behind it finds a balance below zero, left by an
// older build) stores nothing: no mark, no count, no weapon, no popup; the slot stays claimable and
// grants once the purchase goes through.
// The rare item is a gift: it is granted whatever the balance holds (below zero, or a value the
// game cannot read), and the balance is left as it was.
TEST_F(DailyRewardsTest, TheRareItemIsGrantedWhateverTheBalanceHolds) {
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "a balance below zero" : "a balance of another type");
    FirstDayClaimed();
    prefs.SetInt("Completed_days", 1);
    prefs.DeleteKey("Claimed1");
    prefs.DeleteKey("Weapon_0");
    if (readable)
      prefs.SetInt("SavedCoins", -500);
    else
      prefs.SetFloat("SavedCoins", 250000);
    Open();
    r->claim(1);
    EXPECT_EQ(prefs.GetInt("Claimed1"), 1);
    EXPECT_EQ(prefs.GetInt("claimed_days"), 1);
    EXPECT_EQ(prefs.GetInt("Weapon_0"), 1);
    EXPECT_TRUE(r->Gun->ActiveSelf());
    if (readable)
      EXPECT_EQ(prefs.GetInt("SavedCoins"), -500);
    else
      EXPECT_EQ(prefs.GetFloat("SavedCoins"), 250000);
  }
}

// A claim whose coins or count would be worked out from a value the game cannot read stores
// nothing, says so naming the key, and the slot waits; once the value is one of the game's again
// the same slot pays.
TEST_F(DailyRewardsTest, AClaimOnAValueTheGameCannotReadKeepsNothingAndTheSlotWaits) {
  for (const char* key : {"SavedCoins", "claimed_days"}) {
    SCOPED_TRACE(key);
    prefs.SetInt("SavedCoins", 1000);
    prefs.DeleteKey("claimed_days");
    prefs.DeleteKey("Claimed0");
    prefs.SetFloat(key, 7.5f);
    Open();
    r->rewardPopup_panel->SetActive(false);
    const auto before = Store();
    const int sounds = media.SoundCount("DailyReward");
    Log::Capture log;
    r->claim(0);
    EXPECT_TRUE(log.Contains(std::string("'") + key + "' holds a float where the game keeps an int"));
    EXPECT_EQ(Store(), before);
    EXPECT_FALSE(r->rewardPopup_panel->ActiveSelf());
    EXPECT_EQ(media.SoundCount("DailyReward"), sounds);
    EXPECT_TRUE(r->Claimable(0));
    prefs.SetInt(key, std::string(key) == "SavedCoins" ? 1000 : -1);
    r->claim(0);
    EXPECT_EQ(prefs.GetInt("Claimed0"), 1);
    EXPECT_EQ(prefs.GetInt("SavedCoins"), 1500);
  }
}

// After all 30 slots are claimed, the next counted day starts over at slot 0, all in one commit;
// slots still unclaimed at the end wait, and the calendar does not move past its last slot.
TEST_F(DailyRewardsTest, AfterTheLastSlotTheCalendarStartsOver) {
  struct Case {
    const char* name;
    bool lastClaimed;
    int completed, claimed;
  };
  const Case cases[] = {
      {"all claimed", true, 0, -1},
      {"the last one unclaimed", false, 29, 28},
  };
  for (const Case& c : cases) {
    FirstDayClaimed();
    prefs.SetInt("Completed_days", 29);
    prefs.SetInt("claimed_days", c.lastClaimed ? 29 : 28);
    for (int n = 0; n < 30; ++n) prefs.SetInt("Claimed" + std::to_string(n), n < 29 || c.lastClaimed ? 1 : 0);
    Open();
    EXPECT_EQ(Label() == "Ready!!", !c.lastClaimed) << c.name;
    FetchAt("2026-12-24T01:00:00Z");
    EXPECT_EQ(r->Completed_days, c.completed) << c.name;
    EXPECT_EQ(prefs.GetInt("Completed_days"), c.completed) << c.name;
    EXPECT_EQ(prefs.GetInt("claimed_days"), c.claimed) << c.name;
    EXPECT_EQ(StoredDay(), Local(2026, 12, 24, 10, 0)) << c.name;
    EXPECT_EQ(Label(), "Ready!!") << c.name;
    OpenPanel();
    const int open = c.lastClaimed ? 0 : 29;
    EXPECT_TRUE(Control(open).interactable) << c.name;
    EXPECT_EQ(Marked(5), !c.lastClaimed) << c.name;
    EXPECT_EQ(Control(1).interactable, false) << c.name;
    const int coins = gm->CurrentCoins();
    Control(open).Click();
    EXPECT_EQ(prefs.GetInt("SavedCoins"), coins + DailyRewards::SlotCoins(open)) << c.name;
    Tick();
    EXPECT_NE(Label(), "Ready!!") << c.name;
    r->DailyReward_panel->SetActive(false);
  }
}

// A claim the store cannot take keeps none of it: no mark, no count, no coins, no popup; the slot
// stays claimable and pays once the store takes writes again.
TEST(DailyRewardsStoreTest, AClaimThatCannotBeStoredKeepsNothing) {
  TempDir dir;
  Engine engine;
  SavedPrefs prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  engine.SetPrefs(&prefs);
  SceneObject& menu = engine.CreateObject("Menu");
  auto& gm = menu.Add<GameManager>();
  auto& rewards = menu.Add<DailyRewards>();
  rewards.gameManager = gm;
  SceneObject& popup = engine.CreateObject("Popup");
  popup.SetActive(false);
  rewards.rewardPopup_panel = popup;
  engine.Tick(1.0f / 60);
  ASSERT_TRUE(rewards.ClaimWaiting());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(prefs.FilePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::Capture log;
  rewards.claim(0);
  sqlite3_close(other);
  EXPECT_TRUE(log.Contains("could not be stored"));
  EXPECT_FALSE(prefs.HasKey("Claimed0"));
  EXPECT_FALSE(prefs.HasKey("claimed_days"));
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 1000);
  EXPECT_EQ(gm.Coins, 1000);
  EXPECT_EQ(rewards.ClaimedReward_days, -1);
  EXPECT_FALSE(popup.ActiveSelf());
  EXPECT_FALSE(store_file::Has(prefs.FilePath(), "Claimed0"));
  EXPECT_EQ(store_file::Value(prefs.FilePath(), "SavedCoins"), "1000");
  EXPECT_TRUE(rewards.Claimable(0));
  rewards.claim(0);
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 1500);
  EXPECT_EQ(prefs.GetInt("Claimed0"), 1);
  EXPECT_EQ(prefs.GetInt("claimed_days"), 0);
  EXPECT_TRUE(popup.ActiveSelf());
}

// [SECTION] the start menu itself

// The real menu scene driven through its own controls against a local server whose day moves on
// with every request: claims are made, and the same seed and server give the same report.
class RewardsMenuTest : public ::testing::Test {
 protected:
  struct Session {
    std::string report;
    std::vector<RunReport::Claim> claims;
    int requests = 0;
  };
  Session Play(std::uint64_t seed) {
    // The day after the build, 09:00 UTC (10:00 in Berlin); the server's time a day later with
    // every request, and the device's clock with it, as a tablet left for a day between visits.
    const DateTime start = DailyRewards::BuildDate().AddTicks(DateTime::kTicksPerDay + 9 * DateTime::kTicksPerHour);
    TimeServer server;
    server.Script([start](int n) {
      const DateTime t = start.AddTicks((n - 1) * DateTime::kTicksPerDay);
      return TimeServer::Reply{200, TimeServer::Body(t.ToIso8601()), 0};
    });
    Engine engine;
    HeadlessMedia media;
    media.Prepare(sounds::kAll);
    engine.SetMedia(&media);
    engine.Rng().Seed(seed);
    engine.Web().SetWaitForReplies(true);
    engine.GetClock().SetTimeZone("Europe/Berlin");
    engine.GetClock().SetSimulated(start);
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start
    engine.Prefs().SetString("GamerID", "Tester");
    SceneSettings settings;
    settings.webTime = true;
    settings.timeServer = server.Base();
    RegisterScenes(engine, settings);
    ScriptedInput script;
    engine.SetInputSource(&script);
    RunReport report(engine);
    auto tick = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        engine.Tick(1.0f / 60);
        report.Observe();
      }
    };
    auto click = [&](std::string_view path) {
      SceneObject* w = engine.ActiveScene().FindByName("MenuCanvas")->Find(path);
      EXPECT_TRUE(w && w->ActiveInHierarchy()) << path;
      if (!w) return;
      const Canvas* canvas = engine.ActiveScene().FindByName("MenuCanvas")->Get<Canvas>();
      const Vec2 c = w->Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
      script.Click({c.x, engine.ScreenSize().y - c.y}, engine.FrameCount() + 1);
      tick(3);
    };
    engine.LoadScene(kMenuSceneName);
    tick(2);
    auto* rewards = engine.ActiveScene().FindByName("MenuController")->Get<DailyRewards>();
    EXPECT_EQ(rewards->timeServer, server.Base());
    click("MainPanel/Daily");
    EXPECT_TRUE(rewards->DailyReward_panel->ActiveSelf());
    click("DailyRewards/Box/Slot0");  // a fresh install waits with slot 0
    for (int minute = 1; minute <= 6; ++minute) {
      engine.GetClock().SetSimulated(start.AddTicks((minute - 1) * DateTime::kTicksPerDay));
      tick(60 * 60);  // a fetch a minute; each a day later from the second on
      const int slot = rewards->Completed_days;
      if (rewards->ClaimWaiting()) click("DailyRewards/Box/Slot" + std::to_string(slot));
    }
    click("DailyRewards/Box/Back");
    EXPECT_FALSE(rewards->DailyReward_panel->ActiveSelf());
    engine.UnloadAll();
    report.Close();
    return {report.Json(seed, engine.Time().unscaledTime), report.Claims(), server.Requests()};
  }
};

TEST_F(RewardsMenuTest, SeededSessionAgainstALocalServerClaimsAndReplaysExactly) {
  const Session first = Play(7);
  const Session second = Play(7);
  EXPECT_EQ(first.report, second.report);
  EXPECT_EQ(first.requests, 6);
  ASSERT_EQ(first.claims.size(), 6u);  // slot 0 at once, then one per counted day
  EXPECT_EQ(first.claims[0].slot, 0);
  EXPECT_EQ(first.claims[0].coins, 500);
  EXPECT_EQ(first.claims[1].slot, 1);
  EXPECT_EQ(first.claims[1].item, "Weapon_0");
  EXPECT_EQ(first.claims[5].slot, 5);
  const auto json = nlohmann::json::parse(first.report);
  EXPECT_EQ(json["claims"].size(), 6u);
  EXPECT_EQ(json["purchases"].size(), 0u);  // the granted weapon was not bought
  EXPECT_EQ(json["saved_coins_end"], 1000 + 5 * 500);
  EXPECT_EQ(json["log_errors"], 0);
  RecordProperty("report", first.report);
}

// Menu scenes built without web time (tests, headless play without --time-server) ask nothing.
TEST(RewardsMenuSettingsTest, WithoutWebTimeTheCalendarSendsNoRequest) {
  Engine engine;
  RegisterScenes(engine);
  engine.LoadScene(kMenuSceneName);
  engine.Tick(1.0f / 60);
  auto* rewards = engine.ActiveScene().FindByName("MenuController")->Get<DailyRewards>();
  EXPECT_TRUE(rewards->timeServer.empty());
  for (int i = 0; i < 61 * 60; ++i) engine.Tick(1.0f / 60);
  EXPECT_EQ(engine.Web().InFlight(), 0u);

  Engine windowed;
  SceneSettings web;
  web.webTime = true;
  RegisterScenes(windowed, web);
  windowed.LoadScene(kMenuSceneName);
  windowed.Tick(1.0f / 60);
  EXPECT_EQ(windowed.ActiveScene().FindByName("MenuController")->Get<DailyRewards>()->timeServer, kTimeServer);
}

// The build knows the day it was made, and the menu's calendar takes no time before it.
TEST(RewardsMenuSettingsTest, TheCalendarKnowsTheBuildsDate) {
  const DateTime built = DailyRewards::BuildDate();
  EXPECT_GE(built.Year(), 2026);
  EXPECT_EQ(built.Ticks() % DateTime::kTicksPerDay, 0);
  Engine engine;
  RegisterScenes(engine);
  engine.LoadScene(kMenuSceneName);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(engine.ActiveScene().FindByName("MenuController")->Get<DailyRewards>()->builtOn, built);
}

}  // namespace
