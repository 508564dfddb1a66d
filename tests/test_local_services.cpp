// The desktop's social profile, local notifications and analytics file.
#include "tests/test_support.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/clipboard.h"
#include "core/clock.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"
#include "services/desktop_services.h"
#include "services/house_ad_stage.h"
#include "services/house_mediation_network.h"
#include "services/house_mobile_ads.h"
#include "services/local_analytics.h"
#include "services/local_push_service.h"
#include "services/local_social_network.h"

namespace {

// Exercises the desktop's local services on the test engine and checks what a player would notice
// of them: notices and toasts, the clipboard, and the analytics file. Each test builds
// DesktopServices with Start(), takes one or more services from it and moves time on with Tick().
// Logins, graph replies and notifications come on a later frame, so those tests check once before
// the Tick and again after it. Social and push messages both end up on the one HouseAdStage, which
// is where toasts are counted and read.
class LocalServicesTest : public EngineTest {
 protected:
  // An empty saveDir leaves analytics without a file. make_unique builds the new services before
  // the assignment frees old ones, so a test that starts twice resets first to keep the two sets
  // from overlapping.
  void Start(const std::filesystem::path& saveDir = {}) {
    services = std::make_unique<DesktopServices>(engine, saveDir);
  }
  // The texts of a toast or notice, "title | line".
  static std::string TextsOf(const SceneObject& o) {
    std::string out;
    // Looks at direct children only, in their order. A child without a UiText adds nothing, and
    // the bar goes in only once out holds something, so no stray separator appears.
    for (int i = 0; i < o.ChildCount(); ++i)
      if (const auto* t = o.Child(i)->Get<UiText>()) out += (out.empty() ? "" : " | ") + t->text;
    return out;
  }
  // Belongs to the derived fixture, so it is destroyed before the EngineTest base and its engine.
  std::unique_ptr<DesktopServices> services;
};

TEST_F(LocalServicesTest, LogInShowsWhoIsSignedInWhileTheGameIsHidden) {
  struct Case {
    const char* gamerId;
    const char* shown;
  };
  // An empty GamerID is still shown as somebody: the notice falls back to "Player".
  for (const Case& c : {Case{"Zoë", "Signed in as Zoë"}, Case{"", "Signed in as Player"}}) {
    SCOPED_TRACE(c.shown);
    engine.Prefs().SetString("GamerID", c.gamerId);
    Start();
    LocalSocialNetwork& social = services->Social();
    std::vector<bool> gameShown;
    bool initialised = false;
    social.LogInWithReadPermissions({"public_profile"});  // before init: refused
    EXPECT_FALSE(services->Stage().NoticeShowing());
    social.Init([&] { initialised = social.IsInitialized(); }, [&](bool shown) { gameShown.push_back(shown); });
    // Init only queues its callback. The flag is still false here and already true when the
    // callback runs in the next frame.
    EXPECT_FALSE(social.IsInitialized());
    Tick();
    EXPECT_TRUE(initialised);
    social.LogInWithReadPermissions({"public_profile", "email", "user_friends"});
    // The login waits a frame as well; then the callback gets false, as the notice covers the
    // game, and true once the notice is gone.
    EXPECT_TRUE(gameShown.empty());
    Tick();
    EXPECT_EQ(gameShown, std::vector<bool>{false});
    HouseAdStage& stage = services->Stage();
    ASSERT_TRUE(stage.NoticeShowing());
    const SceneObject* notice = nullptr;
    // The notice is an object of the kept scene, not of the active one, so the search goes there.
    for (const auto& o : engine.KeptScene().Objects())
      if (o->Name() == "Notice") notice = o.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TextsOf(*notice), c.shown);
    // 121 frames at 60 a second: two seconds and one frame to get past the end.
    Tick(2 * 60 + 1);
    EXPECT_FALSE(stage.NoticeShowing());
    EXPECT_EQ(gameShown, (std::vector<bool>{false, true}));
    // The old services go before the next case builds its own, with a frame between for the engine
    // to settle. The search by name above would also match a notice left over.
    services.reset();
    Tick();
  }
}

TEST_F(LocalServicesTest, SharingCopiesTheLinkToTheClipboardAndSaysSo) {
  Start();
  LocalSocialNetwork& social = services->Social();
  social.ShareLink({"https://brixvale.example/get", "Drive with me", "Zombies, a street, no brakes", "https://brixvale.example/get"});
  // Title, a space and the link; the third text is left out. Without a title, as below, there is
  // no leading space.
  EXPECT_EQ(engine.GetClipboard().Text(), "Drive with me https://brixvale.example/get");
  HouseAdStage& stage = services->Stage();
  // The toast is up at once, with no Tick in between, unlike the login notice.
  ASSERT_EQ(stage.ToastCount(), 1);
  EXPECT_EQ(TextsOf(*stage.ToastObject(0)), "Link copied to the clipboard | Drive with me https://brixvale.example/get");
  social.ShareLink({"https://brixvale.example/get", "", "", ""});
  EXPECT_EQ(engine.GetClipboard().Text(), "https://brixvale.example/get");
  EXPECT_EQ(stage.ToastCount(), 2);
  // Both toasts were made in the same frame, so their full time plus two frames must clear both.
  Tick(static_cast<int>(LocalSocialNetwork::kToastSeconds * 60) + 2);
  EXPECT_EQ(stage.ToastCount(), 0);
}

TEST_F(LocalServicesTest, GraphQueriesAnswerAFrameLater) {
  Start();
  struct Case {
    const char* path;
    HttpMethod method;
    const char* reply;
  };
  // Path and method both count: POST on the known path gets the same error as GET on an unknown
  // one.
  const Case cases[] = {
      {"/me/friends", HttpMethod::Get, R"({"data": []})"},
      {"/me/friends", HttpMethod::Post, R"({"error": {"message": "unknown path"}})"},
      {"/me/photos", HttpMethod::Get, R"({"error": {"message": "unknown path"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Empty means "no answer yet". The callback holds a reference to this local, so the Tick that
    // delivers the answer has to come within the same pass of the loop.
    std::optional<std::string> reply;
    services->Social().GraphQuery(c.path, c.method, [&](const std::string& raw) { reply = raw; });
    EXPECT_FALSE(reply);
    Tick();
    EXPECT_EQ(reply, c.reply);
    // With exceptions off, parse marks malformed text as discarded instead of throwing.
    EXPECT_FALSE(nlohmann::json::parse(*reply, nullptr, false).is_discarded());
  }
}

TEST_F(LocalServicesTest, ANotificationInTheForegroundShowsWhatTheHandlerReturns) {
  Start();
  LocalPushService& push = services->Push();
  push.SetLogLevel(PushLogLevel::Info, PushLogLevel::Error);
  push.Initialize("push-app");
  push.SetLaunchUrlsInApp(true);
  push.SetNotificationOpenedHandler([](const PushNotification&) {});
  EXPECT_EQ(push.LogLevel(), PushLogLevel::Info);
  EXPECT_EQ(push.AlertLevel(), PushLogLevel::Error);
  EXPECT_EQ(push.AppId(), "push-app");
  EXPECT_TRUE(push.LaunchUrlsInApp());
  EXPECT_TRUE(push.HasOpenedHandler());
  HouseAdStage& stage = services->Stage();
  struct Case {
    const char* what;
    PushService::ForegroundHandler handler;
    int toasts;
  };
  // The handler's optional decides: a notification in it is shown, an empty one shows nothing.
  // Having no handler counts as showing it.
  const Case cases[] = {
      {"no handler: as posted", {}, 1},
      {"returned unchanged", [](const PushNotification& n) { return std::optional<PushNotification>(n); }, 1},
      {"suppressed", [](const PushNotification&) { return std::optional<PushNotification>(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    push.SetForegroundHandler(c.handler);
    push.PostLocalNotification({"Your daily reward", "Claim it in the menu", ""});
    // Posting only queues; a toast, if there is to be one, is there after the next frame.
    EXPECT_EQ(stage.ToastCount(), 0);
    Tick();
    ASSERT_EQ(stage.ToastCount(), c.toasts);
    if (c.toasts) {
      EXPECT_EQ(TextsOf(*stage.ToastObject(0)), "Your daily reward | Claim it in the menu");
    }
    // Lets the toast run out, so that the next case counts from zero again.
    Tick(static_cast<int>(LocalPushService::kToastSeconds * 60) + 2);
    EXPECT_EQ(stage.ToastCount(), 0);
  }
}

TEST_F(LocalServicesTest, ANotificationInTheBackgroundWaitsForTheAppToComeBack) {
  Start();
  LocalPushService& push = services->Push();
  HouseAdStage& stage = services->Stage();
  Tick();
  engine.SetAppPaused(true);
  push.PostLocalNotification({"Come back", "The street is waiting", ""});
  // Five frames where one would do in the foreground: the notification is held, not merely late.
  Tick(5);
  EXPECT_EQ(stage.ToastCount(), 0);
  EXPECT_EQ(push.Waiting(), 1u);
  engine.SetAppPaused(false);
  Tick();
  // The queue empties in the same frame that shows the toast.
  EXPECT_EQ(push.Waiting(), 0u);
  ASSERT_EQ(stage.ToastCount(), 1);
  EXPECT_EQ(TextsOf(*stage.ToastObject(0)), "Come back | The street is waiting");
}

TEST_F(LocalServicesTest, AnalyticsEventsAreLinesOfJsonInTheSaveFolder) {
  TempDir dir;
  // A fixed clock makes the time stamp below exact; it has to be set before the first event is
  // logged.
  engine.GetClock().SetFixed(*DateTime::FromCivil(2026, 12, 23, 10, 0, 0, 0, DateTimeKind::Utc));
  Start(dir.Path());
  LocalAnalytics& analytics = services->Analytics();
  analytics.Initialize();
  analytics.PauseTimer("DefaultRewardedVideo");
  // The byte 0xFF never occurs in valid UTF-8. It is written as U+FFFD, the bytes EF BF BD, so the
  // line remains valid JSON.
  analytics.PauseTimer("bad \xff name");
  // The file is read while the service is still alive, so the lines must be flushed first.
  analytics.Flush();
  std::ifstream in(dir.Path() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  ASSERT_EQ(lines.size(), 3u);
  // Compares the whole object, so an extra field would fail here too.
  EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2026-12-23T10:00:00.0000000Z"}, {"event", "initialize"}}));
  EXPECT_EQ(lines[1]["event"], "pause_timer");
  EXPECT_EQ(lines[1]["timer"], "DefaultRewardedVideo");
  EXPECT_EQ(lines[2]["timer"], "bad \xef\xbf\xbd name");
  EXPECT_EQ(analytics.Lines().size(), 3u);
}

TEST_F(LocalServicesTest, WithoutASaveFolderAnalyticsStayInMemory) {
  TempDir dir;
  Start();
  services->Analytics().Initialize();
  EXPECT_TRUE(services->Analytics().FilePath().empty());
  ASSERT_EQ(services->Analytics().Lines().size(), 1u);
  EXPECT_NE(services->Analytics().Lines()[0].find(R"("event":"initialize")"), std::string::npos);
  // With the line from Initialize this logs kLinesKept + 11 lines; the list must stay at its
  // limit.
  for (std::size_t i = 0; i < LocalAnalytics::kLinesKept + 10; ++i) services->Analytics().PauseTimer("t");
  EXPECT_EQ(services->Analytics().Lines().size(), LocalAnalytics::kLinesKept);
}

TEST_F(LocalServicesTest, TheClientsAreTheFiveServicesAndTheStageIsKeptAcrossLoads) {
  Start();
  const OutsideServices clients = services->Clients();
  EXPECT_EQ(clients.mediation, static_cast<MediationNetwork*>(&services->Mediation()));
  EXPECT_EQ(clients.mobileAds, static_cast<MobileAds*>(&services->MobileAdsClient()));
  EXPECT_EQ(clients.social, static_cast<SocialNetwork*>(&services->Social()));
  EXPECT_EQ(clients.push, static_cast<PushService*>(&services->Push()));
  EXPECT_EQ(clients.analytics, static_cast<AnalyticsService*>(&services->Analytics()));
  EXPECT_EQ(services->ExistingStage(), nullptr);  // made on first need
  // Loading B replaces A and its objects. The stage is first made while A is active, so it
  // survives only because it lives in the kept scene.
  engine.RegisterScene("A", [](Scene&) {});
  engine.RegisterScene("B", [](Scene&) {});
  engine.LoadScene("A");
  Tick();
  HouseAdStage* stage = &services->Stage();
  engine.LoadScene("B");
  Tick();
  EXPECT_EQ(services->ExistingStage(), stage);
  EXPECT_EQ(&stage->Owner().GetScene(), &engine.KeptScene());
}

}  // namespace
