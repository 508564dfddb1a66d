// The start menu's adverts and notifications: the app-open advert at the app's start only, the
// banner, no interstitial on leaving the garages, the ADVERTS setting, and the daily reward's
// notification.
#include "progress/saved_keys.h"
#include "tests/recording_services.h"
#include "tests/test_support.h"

#include "core/canvas.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/toggle_adverts.h"
#include "scenes/boot_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "services/qm_utils.h"

namespace {

// Runs the start menu's scenes against recorded services and checks which calls they make. The
// constructor registers the scenes with the fake services and a scripted input, then stores the
// prefs the menu starts from. A test opens a scene, presses controls by path and reads the journal
// or the prefs afterwards. The journal keeps growing until it is cleared, so a count covers all
// calls since the last Clear. Tests that need the hub call Hub() before OpenMenu().
class MenuServicesTest : public EngineTest {
 protected:
  MenuServicesTest() {
    SceneSettings settings;
    settings.services = fake.All();
    RegisterScenes(engine, settings);
    engine.SetInputSource(&script);
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start
    engine.Prefs().SetString("GamerID", "Tester");
  }
  void Hub() {
    MakeHub(engine, fake.All());
    Tick();
    // Drops what the hub's own start recorded, so later counts begin at zero.
    fake.journal.Clear();
  }
  void OpenMenu() {
    engine.LoadScene(kMenuSceneName);
    Tick(2);
  }
  // Splits at the first slash: "MenuCanvas/MainPanel/Garage" looks up the root "MenuCanvas", then
  // "MainPanel/Garage" beneath it. A path needs at least one slash, and a missing root gives null.
  SceneObject* At(std::string_view path) {
    const auto slash = path.find('/');
    SceneObject* root = engine.ActiveScene().FindByName(path.substr(0, slash));
    return root ? root->Find(path.substr(slash + 1)) : nullptr;
  }
  // A failed assert here ends this helper but not the calling test, which runs on.
  void Click(std::string_view path) {
    SceneObject* w = At(path);
    ASSERT_TRUE(w && w->ActiveInHierarchy()) << path << " is not on screen";
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = w; o && !canvas; o = o->Parent()) canvas = o->Get<Canvas>();
    // The box is in canvas units, so the nearest canvas above scales it to pixels. The next line
    // flips y, as the script counts it from the opposite edge.
    const Vec2 c = w->Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    script.Click({c.x, engine.ScreenSize().y - c.y}, engine.FrameCount() + 1);
    Tick(3);
  }
  RecordingServices fake;
  ScriptedInput script;
};

TEST_F(MenuServicesTest, TheAppOpenAdvertComesAtTheAppsStartOnly) {
  engine.LoadScene(kBootSceneName);
  // Waits at most 360 frames and stops as soon as the menu is active.
  for (int i = 0; i < 6 * 60 && engine.ActiveSceneName() != kMenuSceneName; ++i) Tick();
  ASSERT_EQ(engine.ActiveSceneName(), kMenuSceneName);
  Tick();
  EXPECT_EQ(fake.journal.Count("mobileAds.LoadAppOpenAd brixvale-house-app-open"), 1);
  EXPECT_EQ(fake.journal.Count("mobileAds.CreateBannerView brixvale-house-menu-banner 320x50 Bottom"), 1);

  engine.LoadScene(run_tuning::kSceneName);
  Tick(2);
  EXPECT_EQ(fake.journal.Count("banner1.Destroy"), 1);  // the menu's banner went with the menu
  OpenMenu();  // back from a run
  EXPECT_EQ(fake.journal.Count("mobileAds.LoadAppOpenAd"), 1);
  EXPECT_EQ(fake.journal.Count("mobileAds.CreateBannerView"), 2);
}

TEST_F(MenuServicesTest, LeavingAGarageAsksForNoInterstitial) {
  Hub();
  // With an advert loaded, a missing Show can't be put down to having nothing to show.
  fake.mobileAds.interstitials[0]->FinishLoad(true);
  OpenMenu();
  for (const auto& [open, back] : {std::pair{"MenuCanvas/MainPanel/Garage", "MenuCanvas/VehiclePanel/Back"},
                                   std::pair{"MenuCanvas/MainPanel/Weapons", "MenuCanvas/WeaponPanel/Back"}}) {
    Click(open);
    fake.journal.Clear();
    Click(back);
    // Extra frames, so that a request made late would still be counted.
    Tick(20);
    EXPECT_EQ(fake.journal.Count("mediation.IsInterstitialReady"), 0) << back;
    EXPECT_EQ(fake.journal.Count("interstitial1.Show"), 0) << back;
    EXPECT_TRUE(At("MenuCanvas/MainPanel")->ActiveInHierarchy()) << back << " still leads back to the menu";
  }
}

TEST_F(MenuServicesTest, TheAdvertsSettingIsStoredAndShownLikeTheOthers) {
  struct Case {
    std::optional<int> stored;
    const char* shown;
    int afterClick;
  };
  for (const Case& c : {Case{std::nullopt, "ON", 0}, Case{1, "ON", 0}, Case{0, "OFF", 1}, Case{7, "ON", 0}}) {
    // The previous round's click left a 0 or 1 behind, which would spoil the case with no stored
    // value.
    engine.Prefs().DeleteKey(SavedKeys::AdvertsOn);
    if (c.stored) engine.Prefs().SetInt(SavedKeys::AdvertsOn, *c.stored);
    OpenMenu();
    Click("MenuCanvas/MainPanel/Settings");
    SceneObject& button = *At("MenuCanvas/Settings/Box/Adverts");
    // Read afresh on each call, so the same check serves before and after the click.
    const auto state = [&] { return button.FindChild("State")->Get<UiText>()->text; };
    const auto alpha = [&] { return button.Get<UiImage>()->color.a; };
    EXPECT_EQ(state(), c.shown) << c.stored.value_or(-1);
    EXPECT_EQ(alpha(), std::string(c.shown) == "ON" ? 1.0f : 0.5f);
    EXPECT_EQ(engine.Prefs().HasKey(SavedKeys::AdvertsOn), c.stored.has_value()) << "opening stores nothing";
    Click("MenuCanvas/Settings/Box/Adverts");
    // The default of -1 matches neither expected value, so a click that stored nothing fails here.
    EXPECT_EQ(engine.Prefs().GetInt(SavedKeys::AdvertsOn, -1), c.afterClick);
    EXPECT_EQ(state(), c.afterClick ? "ON" : "OFF");
    EXPECT_EQ(alpha(), c.afterClick ? 1.0f : 0.5f);
  }
}

// Once per session of the app, however often the menu comes back with the reward still waiting.
TEST_F(MenuServicesTest, AWaitingDailyRewardIsToldOncePerSession) {
  Hub();
  OpenMenu();  // a fresh calendar: day 1 waits
  const std::vector<std::string> told = {
      "push.PostLocalNotification Daily reward waiting | Claim today's coins in the DAILY calendar"};
  EXPECT_EQ(fake.journal.Matching("push.PostLocalNotification"), told);
  engine.LoadScene(run_tuning::kSceneName);
  Tick(2);
  OpenMenu();
  // The journal was not cleared, so a second notification would make this list longer than the
  // expected one.
  EXPECT_EQ(fake.journal.Matching("push.PostLocalNotification"), told);

  RecordingServices next;  // the next launch of the app, with nothing waiting
  engine.Destroy(QMutils::instance->Owner());
  Tick();
  MakeHub(engine, next.All());
  // The prefs outlast the old hub, so the calendar's state for this launch is set through them.
  engine.Prefs().SetInt("claimed_days", 0);
  engine.Prefs().SetInt("Claimed0", 1);
  OpenMenu();
  Tick(30);
  EXPECT_EQ(next.journal.Count("push.PostLocalNotification"), 0);
}

}  // namespace
