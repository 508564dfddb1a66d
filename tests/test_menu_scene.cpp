// The whole game as a new player meets it: start-up, boot, first start, the menu, a run and back,
// and the garages and street picker through their own controls.
#include "tests/run_fixture.h"
#include "core/audio_player.h"
#include "core/canvas.h"
#include "core/mesh_renderer.h"
#include "core/event_system.h"
#include "core/saved_prefs.h"
#include "core/ui_input_field.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "menu/street_preview.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"

namespace {

// Plays the game's registered scenes as a player would: scripted clicks, keys and text go in, and
// the tests look at widgets, preferences and the active scene. Input is queued for the next frame
// and does nothing until the engine ticks, so the helpers queue and then tick. Widgets are found
// by their path of object names, which makes those names part of what the tests rely on. MenuTest
// adds a stored profile so that the menu opens without the first-start dialogs, and
// StreetPreviewTest also replaces the media to record each picture drawn.
class GameTest : public EngineTest {
 protected:
  GameTest() {
    // The error count is static and outlives a test, so it starts from zero here; the tests that
    // end by expecting no errors would otherwise count those of earlier tests.
    Log::ResetErrorCount();
    RegisterScenes(engine);
    engine.SetInputSource(&script);
  }
  // The object at a path from a top-level object, e.g. "MenuCanvas/MainPanel/Play".
  SceneObject* At(std::string_view path) {
    // Without a slash, substr takes the whole path and the top-level object itself is returned.
    // The result is null when either part is not found.
    const auto slash = path.find('/');
    SceneObject* root = engine.ActiveScene().FindByName(path.substr(0, slash));
    if (slash == std::string_view::npos || !root) return root;
    return root->Find(path.substr(slash + 1));
  }
  // Finds the nearest canvas at or above the widget, scales the box's centre to pixels and flips
  // y, since boxes count up from the bottom and the pointer counts down from the top. At scale 1.5
  // on a 1080-pixel-high screen, a centre of (100, 200) becomes (150, 780). The widget needs a
  // UiRect and a canvas above it.
  Vec2 PixelsOf(const SceneObject& widget) {
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &widget; o && !canvas; o = o->Parent()) canvas = o->Get<Canvas>();
    const Vec2 c = widget.Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    return {c.x, engine.ScreenSize().y - c.y};
  }
  // Clicks the widget at path; false when it is not on screen.
  bool Click(std::string_view path) {
    SceneObject* w = At(path);
    if (!w || !w->ActiveInHierarchy()) {
      ADD_FAILURE() << path << " is not on screen";
      return false;
    }
    // Waits before the position is measured, so that the click goes where the widget is once it
    // takes presses.
    TickUntilItTakesPresses(*w);
    script.Click(PixelsOf(*w), engine.FrameCount() + 1);
    Tick(3);
    return true;
  }
  void Type(std::string text) {
    // The text is captured by value because the action runs in a later frame, when the queued call
    // must not depend on this function's parameter.
    script.At(engine.FrameCount() + 1, [text](Input& in) { in.TypeText(text); });
    Tick(2);
  }
  // Checks before each tick and once more after the last, so a condition that already holds costs
  // no frame and one met by the final tick still counts.
  bool TickUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  // An object that does not exist counts as not shown, just like one that is inactive or under an
  // inactive parent.
  bool Shown(std::string_view path) {
    SceneObject* w = At(path);
    return w && w->ActiveInHierarchy();
  }
  ScriptedInput script;
};

TEST_F(GameTest, NewPlayerGoesFromTheSplashThroughTheMenuIntoARunAndBack) {
  engine.LoadScene(FirstSceneName());
  Tick();
  EXPECT_TRUE(Shown("Splash/Title"));
  ASSERT_TRUE(TickUntil([&] { return engine.ActiveSceneName() == kMenuSceneName; }, 6 * 60));
  Tick();
  ASSERT_TRUE(Shown("FirstStartCanvas/Consent"));
  Click("FirstStartCanvas/Consent/Box/Accept");
  ASSERT_TRUE(Shown("FirstStartCanvas/Details"));
  Click("FirstStartCanvas/Details/Box/Submit");  // nothing given yet: nothing stored
  EXPECT_FALSE(engine.Prefs().HasKey("PP_aggred"));
  Click("FirstStartCanvas/Details/Box/GamerIdField");
  Type("Road Hog");
  Click("FirstStartCanvas/Details/Box/FEMALE");
  Click("FirstStartCanvas/Details/Box/Avatar2");
  Click("FirstStartCanvas/Details/Box/Submit");
  EXPECT_EQ(engine.Prefs().GetString("GamerID"), "Road Hog");
  EXPECT_EQ(engine.Prefs().GetInt("Gender_Val"), 2);
  // Choices are stored counting from one, so Avatar2, the third picture, is stored as 3.
  EXPECT_EQ(engine.Prefs().GetInt("Avatar_Val"), 3);
  ASSERT_TRUE(Shown("FirstStartCanvas/TutorialQuestion"));
  Click("FirstStartCanvas/TutorialQuestion/Box/No");
  EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials", -1), 0);
  EXPECT_EQ(At("MenuCanvas/ProfileBar/GamerID")->Get<UiText>()->text, "Road Hog");
  EXPECT_EQ(At("MenuCanvas/ProfileBar/Coins")->Get<UiText>()->text, "1000");

  Click("MenuCanvas/MainPanel/Play");
  ASSERT_TRUE(TickUntil([&] { return engine.ActiveSceneName() == run_tuning::kSceneName; }, 60));
  auto* c = BRXGameController::instance.Get();
  ASSERT_NE(c, nullptr);
  // The run begins with steering locked. The test waits until it is released, then earns a score
  // and takes enough damage to end the run.
  ASSERT_TRUE(TickUntil([&] { return c->canSteer; }, 120));
  c->ChangeScore(1234);
  c->ChangeHealth(-10000);
  ASSERT_TRUE(TickUntil([&] { return c->gameOverCanvas->ActiveSelf(); }, 120));
  Click("GameOverCanvas/Base/Menu");
  ASSERT_TRUE(TickUntil([&] { return engine.ActiveSceneName() == kMenuSceneName; }, 120));
  Tick(2);
  EXPECT_FALSE(Shown("FirstStartCanvas/Consent"));  // a profile exists now
  // 1000 coins from the first start plus the score of 1234. Collect was never pressed, so leaving
  // by the Menu button has to pay the run.
  EXPECT_EQ(At("MenuCanvas/ProfileBar/Coins")->Get<UiText>()->text, "2234");  // the run was paid on the way out
  EXPECT_EQ(engine.TimeScale(), 1);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(GameTest, AKeyboardAloneGetsThroughTheFirstStart) {
  // Queues the key for the next frame and runs two, so that a change of focus or panel is in place
  // before the next key is sent.
  auto key = [this](Key k) {
    script.TapKey(k, engine.FrameCount() + 1);
    Tick(2);
  };
  engine.LoadScene(kMenuSceneName);
  Tick(2);
  ASSERT_TRUE(Shown("FirstStartCanvas/Consent"));
  key(Key::Enter);  // ACCEPT has the focus, not PLAY behind the dialog
  ASSERT_TRUE(Shown("FirstStartCanvas/Details"));
  EXPECT_EQ(engine.ActiveSceneName(), kMenuSceneName);
  // The expected focus is on the name field without a click; the typing below depends on it.
  EXPECT_EQ(engine.Events()->Selected(), At("FirstStartCanvas/Details/Box/GamerIdField"));
  Type("Κώστας");  // the entry opens on the name field, which takes text at once
  key(Key::Tab);
  key(Key::Enter);  // the first gender
  key(Key::Down);
  key(Key::Enter);  // the avatar below it
  key(Key::Down);
  key(Key::Enter);  // START
  EXPECT_EQ(engine.Prefs().GetString("GamerID"), "Κώστας");
  // Which gender and avatar the focus lands on is left open: above 0 means that one was chosen by
  // keys alone.
  EXPECT_GT(engine.Prefs().GetInt("Gender_Val"), 0);
  EXPECT_GT(engine.Prefs().GetInt("Avatar_Val"), 0);
  ASSERT_TRUE(Shown("FirstStartCanvas/TutorialQuestion"));
  // Whichever answer has the focus will do, as the test only needs the question to close.
  key(Key::Enter);
  EXPECT_FALSE(Shown("FirstStartCanvas/TutorialQuestion"));
  EXPECT_EQ(engine.ActiveSceneName(), kMenuSceneName);  // no key reached PLAY on the way
}

TEST_F(GameTest, AYesToTheDrivingTipsShowsThemInTheFirstRunOnly) {
  engine.LoadScene(kMenuSceneName);
  Tick(2);
  Click("FirstStartCanvas/Consent/Box/Accept");
  Click("FirstStartCanvas/Details/Box/GamerIdField");
  Type("Newcomer");
  Click("FirstStartCanvas/Details/Box/MALE");
  Click("FirstStartCanvas/Details/Box/Avatar0");
  Click("FirstStartCanvas/Details/Box/Submit");
  ASSERT_TRUE(Shown("FirstStartCanvas/TutorialQuestion"));
  Click("FirstStartCanvas/TutorialQuestion/Box/Yes");
  EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials"), 1);
  Click("MenuCanvas/MainPanel/Play");
  ASSERT_TRUE(TickUntil([&] { return engine.ActiveSceneName() == run_tuning::kSceneName; }, 60));
  ASSERT_TRUE(TickUntil([&] { return Shown("TutorialCanvas/Screen"); }, 180));
  // Steering stays locked while the tips are up, and closing them releases it a few lines below.
  EXPECT_FALSE(BRXGameController::instance->canSteer);
  Click("TutorialCanvas/Screen/Box/Close");
  // Closing the tips stores 0, which is what keeps them out of the next run. The default of −1
  // shows that the 0 was really written.
  EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials", -1), 0);
  ASSERT_TRUE(TickUntil([&] { return BRXGameController::instance->canSteer; }, 10));
  engine.LoadScene(run_tuning::kSceneName);  // the second run drives off without them
  Tick();
  // Nobody closes any tips this time, so steering can be released only if the run did not wait for
  // them.
  ASSERT_TRUE(TickUntil([&] { return BRXGameController::instance->canSteer; }, 120));
  EXPECT_FALSE(Shown("TutorialCanvas/Screen"));
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(GameTest, EnterOnAFocusedGameOverControlDoesThatAlone) {
  engine.LoadScene(run_tuning::kSceneName);
  Tick();
  auto* c = BRXGameController::instance.Get();
  ASSERT_TRUE(TickUntil([&] { return c->canSteer; }, 120));
  c->ChangeScore(300);
  c->ChangeHealth(-10000);
  ASSERT_TRUE(TickUntil([&] { return c->gameOverCanvas->ActiveSelf(); }, 120));
  // Both values are taken before the key is pressed. A reload would raise the scene count, and the
  // payment is measured as a difference because the wallet already holds the first-start coins.
  const std::uint64_t loads = engine.ScenesLoaded();
  const int coins = engine.Prefs().GetInt("SavedCoins");
  TickUntilItTakesPresses(*c->gameOverCanvas->Find("Base/Wallet/Collect"));
  script.TapKey(Key::Enter, engine.FrameCount() + 1);  // COLLECT has the focus
  Tick(3);
  // The score is paid one coin a point: a score of 300 adds 300 coins.
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), coins + 300);
  EXPECT_EQ(engine.ScenesLoaded(), loads);  // collected, not restarted
  script.TapKey(Key::Down, engine.FrameCount() + 1);  // COLLECT is spent: the keys move on
  Tick(2);
  const SceneObject* focused = engine.Events()->Selected();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->Name(), "Menu");
  script.TapKey(Key::Enter, engine.FrameCount() + 1);
  ASSERT_TRUE(TickUntil([&] { return engine.ActiveSceneName() == kMenuSceneName; }, 120));
}

TEST_F(GameTest, PauseInTheCountdownTakesTheKeysOverTheCountdown) {
  engine.LoadScene(run_tuning::kSceneName);
  Tick();
  auto* c = BRXGameController::instance.Get();
  ASSERT_TRUE(TickUntil([&] { return c->canSteer; }, 120));
  // The score exceeds the revive price by 4000, so the run has enough to pay for the revive that
  // follows.
  c->ChangeScore(run_tuning::kRevivePrice + 4000);
  c->ChangeHealth(-10000);
  ASSERT_TRUE(TickUntil([&] { return c->gameOverCanvas->ActiveSelf(); }, 120));
  // Called directly instead of through its button; it brings up the countdown panel, which the
  // pause then has to cover.
  c->TryAndRevive();
  Tick();
  ASSERT_TRUE(c->continuePanel->ActiveSelf());
  script.TapKey(Key::Escape, engine.FrameCount() + 1);
  Tick(2);
  ASSERT_TRUE(c->isPaused);
  script.TapKey(Key::Enter, engine.FrameCount() + 1);  // RESUME, over the countdown
  Tick(2);
  // One Enter must reach the pause alone: the game resumes while the countdown panel beneath stays
  // open and unanswered.
  EXPECT_FALSE(c->isPaused);
  EXPECT_TRUE(c->continuePanel->ActiveSelf());
}

class MenuTest : public GameTest {
 protected:
  // With a profile already stored, no first-start dialog covers the main panel. The values must be
  // set before the load because the menu reads them as it starts. Calling it again reloads the
  // menu and resets the coins but keeps earlier purchases and choices.
  void Open(int coins) {
    engine.Prefs().SetInt("PP_aggred", 1);
    engine.Prefs().SetString("GamerID", "Tester");
    engine.Prefs().SetInt("SavedCoins", coins);
    engine.LoadScene(kMenuSceneName);
    Tick(2);
  }
  VehicleSelection& Vehicles() { return *engine.FindByName("Garages")->Get<VehicleSelection>(); }
  WeaponSelection& Weapons() { return *engine.FindByName("Garages")->Get<WeaponSelection>(); }
};

TEST_F(MenuTest, VehicleGarageBuysAndSelectsThroughItsControls) {
  // Exactly the price of the buggy bought below, which is why the balance ends at 0.
  Open(100000);
  Click("MenuCanvas/MainPanel/Garage");
  ASSERT_TRUE(Shown("MenuCanvas/VehiclePanel"));
  EXPECT_TRUE(Shown("VehicleStage"));
  EXPECT_FALSE(Shown("MenuCanvas/VehiclePanel/Buy"));  // the van is owned…
  EXPECT_TRUE(Shown("MenuCanvas/VehiclePanel/Select"));  // …and can be chosen
  Click("MenuCanvas/VehiclePanelArrows/Next");
  EXPECT_EQ(At("MenuCanvas/VehiclePanel/Name")->Get<UiText>()->text, "BUGGY");
  EXPECT_TRUE(Shown("MenuCanvas/VehiclePanel/Buy"));
  EXPECT_FALSE(Shown("MenuCanvas/VehiclePanel/Select"));  // not owned: not offered
  Click("MenuCanvas/VehiclePanel/Buy");
  EXPECT_EQ(engine.Prefs().GetInt("Vehicle_1"), 1);
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 0);
  EXPECT_EQ(At("MenuCanvas/VehiclePanel/Price")->Get<UiText>()->text, "Owned");
  ASSERT_TRUE(Shown("MenuCanvas/VehiclePanel/Select"));
  Click("MenuCanvas/VehiclePanel/Select");
  EXPECT_EQ(engine.Prefs().GetInt("SelectedVehicle"), 1);
  EXPECT_TRUE(Shown("MenuCanvas/VehiclePanel/SelectedBadge"));
  // The text shows the tuned health cut to a whole number, so the expected value comes from the
  // tuning table and follows any change there.
  EXPECT_EQ(At("MenuCanvas/VehiclePanel/BuggySpecs/HEALTHValue")->Get<UiText>()->text,
            std::to_string(static_cast<int>(run_tuning::kVehicles[1].health)));
  // Looking at a vehicle is not choosing it: once the garage closes, the stand must return from
  // the SUV to the selected buggy.
  Click("MenuCanvas/VehiclePanelArrows/Next");  // page on to the SUV, not owned
  script.TapKey(Key::Escape, engine.FrameCount() + 1);  // Escape goes back one panel
  Tick(3);
  EXPECT_TRUE(Shown("MenuCanvas/MainPanel"));
  // Escape was used up by closing the garage; the same press must not also raise the quit
  // question.
  EXPECT_FALSE(Shown("MenuCanvas/QuitQuestion"));
  EXPECT_TRUE(Shown("VehicleStage/Turntable/Buggy"));  // the stand shows what the runs will use
  EXPECT_FALSE(Shown("VehicleStage/Turntable/Suv"));
}

// Paging through the garage, every stat bar stays within its row, and each is full for the
// vehicle best at it: the bars follow the garage's own tuning.
TEST_F(MenuTest, EachStatBarIsFullForTheVehicleBestAtIt) {
  Open(0);
  Click("MenuCanvas/MainPanel/Garage");
  const char* stats[] = {"HEALTH", "FUEL", "SPEED", "TURNING"};
  // The highest fill seen for each stat over all vehicles. It must end at exactly 1, which fails
  // if the scale is larger than the best vehicle's value.
  float fullest[4] = {0, 0, 0, 0};
  for (const auto& v : run_tuning::kVehicles) {
    SCOPED_TRACE(v.name);
    for (int s = 0; s < 4; ++s) {
      const std::string stat = stats[s];
      // Each vehicle has a specs group of its own, named after its entry in the tuning table, so a
      // new entry needs a matching group in the menu.
      const SceneObject* bar = At("MenuCanvas/VehiclePanel/" + std::string(v.name) + "Specs/" + stat + "BarBack/" + stat + "Bar");
      ASSERT_NE(bar, nullptr) << stats[s];
      const float fill = bar->Get<UiImage>()->FillAmount();
      // Even the weakest vehicle shows some of each bar.
      EXPECT_GT(fill, 0) << stats[s];
      EXPECT_LE(fill, 1) << stats[s];
      fullest[s] = std::max(fullest[s], fill);
    }
    Click("MenuCanvas/VehiclePanelArrows/Next");
  }
  for (int s = 0; s < 4; ++s) EXPECT_FLOAT_EQ(fullest[s], 1) << stats[s];
}

TEST_F(MenuTest, WeaponGarageShowsTheModelsOnTheChosenVehicle) {
  // Index 2 is the SUV, after the van and the buggy. It is stored before the menu opens so that
  // the weapon stage can pick the matching model.
  engine.Prefs().SetInt("SelectedVehicle", 2);
  Open(75000);
  Click("MenuCanvas/MainPanel/Weapons");
  ASSERT_TRUE(Shown("MenuCanvas/WeaponPanel"));
  EXPECT_TRUE(Shown("WeaponStage/Turntable/SuvLook"));
  EXPECT_FALSE(Shown("WeaponStage/Turntable/Stand"));
  EXPECT_EQ(At("MenuCanvas/WeaponPanel/Price")->Get<UiText>()->text, "75000");
  Click("MenuCanvas/WeaponPanel/Buy");
  EXPECT_EQ(engine.Prefs().GetInt("Weapon_0"), 1);
  Click("MenuCanvas/WeaponPanel/Select");
  // WeaponSelected says that a weapon is chosen and SelectedWeapon says which. The first weapon
  // has index 0, which alone would look the same as a key that is not there.
  EXPECT_EQ(engine.Prefs().GetInt("WeaponSelected"), 1);
  EXPECT_EQ(engine.Prefs().GetInt("SelectedWeapon"), 0);
  Click("MenuCanvas/WeaponPanel/Back");
  EXPECT_FALSE(Shown("WeaponStage"));
}

TEST_F(MenuTest, TheNightDistrictIsBoughtChosenAndDrivenInTheRun) {
  Open(100000);
  Click("MenuCanvas/MainPanel/Street");
  ASSERT_TRUE(Shown("MenuCanvas/StreetPicker/Box/NightDistrict/Lock"));
  EXPECT_FALSE(Shown("MenuCanvas/StreetPicker/Box/NightDistrict/Choose")) << "under the lock, out of the keys' reach";
  Click("MenuCanvas/StreetPicker/Box/NightDistrict/Lock/Buy");
  EXPECT_EQ(engine.Prefs().GetInt("Envi_0"), 1);
  // Buying the district chooses it as well: nothing has pressed Choose yet.
  EXPECT_EQ(engine.Prefs().GetInt("SelectedEnvironment"), 1);
  EXPECT_FALSE(Shown("MenuCanvas/StreetPicker/Box/NightDistrict/Lock"));
  EXPECT_TRUE(Shown("MenuCanvas/StreetPicker/Box/NightDistrict/Chosen"));
  EXPECT_TRUE(Shown("MenuCanvas/StreetPicker/Box/NightDistrict/Choose"));
  engine.LoadScene(run_tuning::kSceneName);
  Tick();
  const Camera* camera = engine.MainCamera();
  ASSERT_NE(camera, nullptr);
  // The sky's blue tells the two streets apart: below 0.2 by night, above 0.5 by day.
  EXPECT_LT(camera->skyTop.b, 0.2f);  // a night sky
  // Chosen but no longer owned (an edited store): the run falls back to the city by day.
  engine.Prefs().SetInt("Envi_0", 0);
  engine.LoadScene(run_tuning::kSceneName);
  Tick();
  EXPECT_GT(engine.MainCamera()->skyTop.b, 0.5f);
}

// What a player reads on the locked card: every one of its texts, and the street's view, with
// nothing opaque drawn over a good part of them (the card draws its children in order, later ones
// on top; a padlock on the view is fine).
TEST_F(MenuTest, TheLockedStreetShowsItsNameAndViewBesideItsPrice) {
  Open(1000);
  Click("MenuCanvas/MainPanel/Street");
  SceneObject* card = At("MenuCanvas/StreetPicker/Box/NightDistrict");
  ASSERT_TRUE(card && Shown("MenuCanvas/StreetPicker/Box/NightDistrict/Lock"));
  std::vector<SceneObject*> drawn;  // in drawing order
  // Lists a parent before its children and leaves out inactive branches, so whatever comes later
  // in the list is drawn on top of what comes before.
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    drawn.push_back(&o);
    for (int i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
  };
  walk(*card);
  // Returns the first later image that hides a good part of the widget, or null. An image counts
  // when it is enabled, has an alpha of at least 0.9 and overlaps more than a quarter of the
  // widget's box. For a box of 200 by 40 the limit is 2000: an overlap of 100 by 30 counts, one of
  // 40 by 40 does not. The widget must be in the drawn list, as the search starts just after it,
  // and its own children are searched too.
  auto coveredAfter = [&](const SceneObject& what) -> const SceneObject* {
    const UiBox a = what.Get<UiRect>()->Box();
    for (auto it = std::find(drawn.begin(), drawn.end(), &what) + 1; it < drawn.end(); ++it) {
      const UiImage* image = (*it)->Get<UiImage>();
      if (!image || !image->Enabled() || image->color.a < 0.9f) continue;
      const UiBox b = (*it)->Get<UiRect>()->Box();
      const float across = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
      const float high = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
      // Both sides must be positive before they are multiplied: boxes apart in both directions
      // give two negatives, whose product would pass for an overlap.
      if (across > 0 && high > 0 && across * high > 0.25f * a.Size().x * a.Size().y) return *it;
    }
    return nullptr;
  };
  for (const char* text : {"NIGHT DISTRICT", "LOCKED", "100000 COINS"}) {
    // Compares the whole text, so a change of wording or price on the card has to be made here
    // too.
    auto it = std::find_if(drawn.begin(), drawn.end(), [&](SceneObject* o) { return o->Get<UiText>() && o->Get<UiText>()->text == text; });
    ASSERT_NE(it, drawn.end()) << text << " is not on the locked card";
    const SceneObject* over = coveredAfter(**it);
    EXPECT_EQ(over, nullptr) << text << " is hidden under " << (over ? over->Name() : "");
  }
  const SceneObject* view = card->FindChild("Preview");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(coveredAfter(*view), nullptr) << "the district's view is hidden under the lock";
}

// Each card's view is drawn once, from its street woken, dressed and lit as its run, and the
// street sleeps again: opening the picker again or leaving it open draws nothing more.
class StreetPreviewTest : public MenuTest {
 protected:
  struct Shot {
    std::string picture, lens;
    bool awake = false;
    // White unless the street has a Tile/Asphalt to read, so a missing tile fails the test for
    // dark asphalt instead of slipping through.
    Vec4 asphalt{1};
    Vec4 sky{1};
  };
  // Notes what the street looks like at the moment its view is to be drawn.
  class ShotCheck : public HeadlessMedia {
   public:
    std::vector<Shot> shots;
    // The state has to be copied during the call, because the street is asleep again by the time
    // the test looks. The base class still gets the call, so the headless media behaves as usual.
    void RenderPicture(const Camera& camera, std::string_view picture, int width, int height) override {
      HeadlessMedia::RenderPicture(camera, picture, width, height);
      // The camera arrives as const, but the way up to its street's root needs a mutable object;
      // nothing is changed through it.
      SceneObject& street = const_cast<SceneObject&>(camera.Owner()).Root();
      const SceneObject* asphalt = street.Find("Tile/Asphalt");
      shots.push_back({std::string(picture), camera.Owner().Name(), street.ActiveInHierarchy(),
                       asphalt ? asphalt->Get<MeshRenderer>()->color : Vec4{1}, camera.skyTop});
    }
  };
  StreetPreviewTest() { engine.SetMedia(&check); }
  // The derived fixture's check is destroyed before the base's engine, so the engine gets the
  // base's media back while check still exists.
  ~StreetPreviewTest() override { engine.SetMedia(&media); }
  ShotCheck check;
};

TEST_F(StreetPreviewTest, EachStreetIsDrawnOnceIntoItsCardAsItsRunShowsIt) {
  Open(1000);
  EXPECT_TRUE(check.shots.empty()) << "drawn before the picker shows";
  Click("MenuCanvas/MainPanel/Street");
  // Leaves ample frames for both streets to be drawn and put to sleep, and for any unwanted second
  // drawing to show up in the counts.
  Tick(60);
  struct Card {
    const char* path;
    bool nightSky;
  };
  for (const Card& c : {Card{"MenuCanvas/StreetPicker/Box/CityDay/Preview", false},
                        Card{"MenuCanvas/StreetPicker/Box/NightDistrict/Preview", true}}) {
    SCOPED_TRACE(c.path);
    SceneObject* view = At(c.path);
    ASSERT_NE(view, nullptr);
    const std::string& picture = view->Get<UiImage>()->picture;
    // Card and drawing are matched by picture name, so the order in which the streets are drawn
    // does not matter.
    auto shot = std::find_if(check.shots.begin(), check.shots.end(), [&](const Shot& s) { return s.picture == picture; });
    ASSERT_NE(shot, check.shots.end()) << "the card's picture " << picture << " was never drawn";
    EXPECT_EQ(std::count_if(check.shots.begin(), check.shots.end(), [&](const Shot& s) { return s.picture == picture; }), 1);
    EXPECT_TRUE(shot->awake) << "drawn with its street asleep: an empty view";
    EXPECT_LT(shot->asphalt.r, 0.5f) << "drawn before the street was dressed";
    // One limit serves both cards: the night sky's blue must be below 0.2, and the day's must not
    // be.
    EXPECT_EQ(shot->sky.b < 0.2f, c.nightSky) << "not in its run's light";
    const StreetPreview* preview = view->Get<StreetPreview>();
    ASSERT_TRUE(preview && preview->street.Get());
    EXPECT_FALSE(preview->street->ActiveSelf()) << "the street stays awake after its view is drawn";
  }
  Click("MenuCanvas/StreetPicker/Box/Back");
  Click("MenuCanvas/MainPanel/Street");
  Tick(30);
  // One drawing for each of the two cards, the same number as before the picker was reopened.
  EXPECT_EQ(check.shots.size(), 2u) << "drawn again";
}

// SOUND off silences whatever the menu plays, on its tagged source or any other; the music goes
// on under its own switch.
TEST_F(MenuTest, SoundOffSilencesEverySoundOfTheMenu) {
  struct Case {
    const char* what;
    bool switchedInSettings;  // else stored before the menu opens
    std::function<void()> act;
    const char* clip;
  };
  const Case cases[] = {
      {"a vehicle bought, SOUND switched off in the settings just before", true,
       [this] {
         Click("MenuCanvas/MainPanel/Garage");
         Click("MenuCanvas/VehiclePanelArrows/Next");
         Click("MenuCanvas/VehiclePanel/Buy");
       },
       "Purchase"},
      {"a weapon bought", false,
       [this] {
         Click("MenuCanvas/MainPanel/Weapons");
         Click("MenuCanvas/WeaponPanel/Buy");
       },
       "Purchase"},
      {"the night district bought", false,
       [this] {
         Click("MenuCanvas/MainPanel/Street");
         Click("MenuCanvas/StreetPicker/Box/NightDistrict/Lock/Buy");
       },
       "Purchase"},
      {"the day's reward claimed", false,
       [this] {
         Click("MenuCanvas/MainPanel/Daily");
         Click("MenuCanvas/DailyRewards/Box/Slot0");
       },
       "DailyReward"},
      {"the wheel spun", false,
       [this] {
         Click("MenuCanvas/MainPanel/Spin");
         // The win sound comes only when the wheel has stopped, so the case runs 360 frames to
         // reach it.
         Tick(6 * 60);
       },
       "SpinWin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sound starts on for the case that uses the settings, since its click has to turn it off; the
    // others start with it already off.
    engine.Prefs().SetInt("soundSource", c.switchedInSettings ? 1 : 0);
    // The coins are refilled for each case, but purchases stay in the store, so each case buys a
    // different thing.
    Open(2000000);
    if (c.switchedInSettings) {
      Click("MenuCanvas/MainPanel/Settings");
      Click("MenuCanvas/Settings/Box/Sound");
      Click("MenuCanvas/Settings/Box/Back");
      ASSERT_EQ(engine.Prefs().GetInt("soundSource"), 0);
    }
    // Recording begins after the menu has opened and the switch was used, so only the sounds of
    // the action are judged.
    media.Clear();
    media.SetRecording(true);
    c.act();
    int plays = 0;
    for (const auto& e : media.Events()) {
      // Events without a clip and stops make no sound, and the music has its own switch, so none
      // of them are held to the mute.
      if (e.clip.empty() || e.kind == HeadlessMedia::Event::Kind::StopSound || e.clip == "MenuMusic") continue;
      plays += e.clip == c.clip;
      // A sound may still be started with SOUND off, but it must be muted.
      EXPECT_TRUE(e.muted) << e.clip << " heard from " << e.object;
    }
    // Without this the case would pass when the action failed and nothing was played at all.
    EXPECT_GT(plays, 0) << c.clip << " never played";
    for (const auto& o : engine.ActiveScene().Objects()) {
      const AudioPlayer* a = o->Get<AudioPlayer>();
      if (a && a->music) {
        EXPECT_FALSE(a->Silent()) << o->Name();
      }
    }
  }
}

// Bought with the keys, BUY hides: the focus goes on to what shows in its place, so that Enter
// and the arrows go on working (SELECT in the garages, the district's own control in the picker).
TEST_F(MenuTest, BuyingWithTheKeysLeavesTheFocusOnAShownControl) {
  struct Case {
    const char* where;
    const char* open;
    const char* page;  // to an item not owned yet, or none
    const char* buy;
    int price;
    const char* focus;  // what has it after the purchase
    const char* key;    // stored by Enter on it
  };
  const Case cases[] = {
      {"vehicle garage", "MenuCanvas/MainPanel/Garage", "MenuCanvas/VehiclePanelArrows/Next", "MenuCanvas/VehiclePanel/Buy", 100000,
       "MenuCanvas/VehiclePanel/Select", "SelectedVehicle"},
      {"weapon garage", "MenuCanvas/MainPanel/Weapons", nullptr, "MenuCanvas/WeaponPanel/Buy", 75000,
       "MenuCanvas/WeaponPanel/Select", "WeaponSelected"},
      {"street picker", "MenuCanvas/MainPanel/Street", nullptr, "MenuCanvas/StreetPicker/Box/NightDistrict/Lock/Buy", 100000,
       "MenuCanvas/StreetPicker/Box/NightDistrict/Choose", "SelectedEnvironment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Removes the choice left by earlier steps before the menu opens, so the menu starts with
    // nothing chosen under this key.
    engine.Prefs().DeleteKey(c.key);
    Open(200000);
    Click(c.open);
    if (c.page) Click(c.page);
    SceneObject* buy = At(c.buy);
    ASSERT_TRUE(buy && buy->ActiveInHierarchy());
    engine.Events()->SetSelected(buy);  // the arrows brought the focus here
    script.TapKey(Key::Enter, engine.FrameCount() + 1);
    Tick(3);
    // For example, the weapon garage takes 75000 and leaves 125000.
    EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 200000 - c.price);
    EXPECT_FALSE(buy->ActiveInHierarchy());
    // Checked for null first: if both the focus and the expected object were missing, the
    // comparison below would succeed.
    ASSERT_NE(engine.Events()->Selected(), nullptr);
    EXPECT_EQ(engine.Events()->Selected(), At(c.focus));
    // Buying the district already stores its choice, so the key is deleted again; a value found
    // afterwards can only come from the second Enter.
    engine.Prefs().DeleteKey(c.key);
    script.TapKey(Key::Enter, engine.FrameCount() + 1);
    Tick(3);
    // The same number fits all three: vehicle index 1, the flag that a weapon is chosen, and
    // environment 1. A key that was not written reads as −1.
    EXPECT_EQ(engine.Prefs().GetInt(c.key, -1), 1) << "Enter reached it";
  }
}

TEST_F(MenuTest, QuitAsksFirstAndOnlyYesQuits) {
  Open(0);
  Click("MenuCanvas/MainPanel/Quit");
  ASSERT_TRUE(Shown("MenuCanvas/QuitQuestion"));
  Click("MenuCanvas/QuitQuestion/Box/No");
  // Quitting is only noted as a request and the engine keeps running, so the test can go on to
  // open the question again and answer Yes.
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_FALSE(Shown("MenuCanvas/QuitQuestion"));
  Click("MenuCanvas/MainPanel/Quit");
  Click("MenuCanvas/QuitQuestion/Box/Yes");
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
