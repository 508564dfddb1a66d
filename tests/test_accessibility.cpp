// The accessibility settings as a player meets them: the text size on the HUD and the screens at
// every window shape, the fire control held or toggled, and the colour-safe palette with the
// shapes, icons and words that tell things apart without colour.
#include <map>
#include <set>

#include "combat/car_mounted_gun.h"
#include "combat/fire_control.h"
#include "core/input.h"
#include "core/mesh_renderer.h"
#include "core/saved_prefs.h"
#include "core/ui_rect.h"
#include "menu/text_size_canvas.h"
#include "menu/toggle_colour_safe.h"
#include "menu/toggle_fire_mode.h"
#include "menu/toggle_text_size.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"
#include "run/colour_palette.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

using Role = ColourPalette::Role;

// Start puts the run scene on a prepared save, and the accessors below it look their object up
// anew at each call, so a test that calls Start once per case works on the newly loaded scene.
// They dereference what they find without a check: call them after Start.
class AccessibilityTest : public EngineTest {
 public:
  // Loads the run scene (again) on a save set up first: an armed vehicle with its weapon chosen.
  void Start(const std::function<void(SavedPrefs&)>& save = {}) {
    // The count is set back before the load, so a later check for 0 errors covers this load and
    // what the case does, not the case before it.
    Log::ResetErrorCount();
    // Both keys are written before the scene loads, and before save runs, so a test can replace or
    // delete them: the locked-control test below drops WeaponSelected that way.
    engine.Prefs().SetInt("SelectedVehicle", 2);
    engine.Prefs().SetInt("WeaponSelected", 1);
    if (save) save(engine.Prefs());
    // Tests call Start several times on one engine; the scenes are registered the first time and
    // found by name after that.
    if (!engine.HasScene(run_tuning::kSceneName)) RegisterScenes(engine);
    engine.LoadScene(run_tuning::kSceneName);
    Tick(3);
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Hud() { return *C().gameCanvas.Get(); }
  CarMountedGun& Gun() { return *CarMountedGun::Of(C().GetPlayer()); }
  UiButton& FireButton() { return *Hud().Find("CombatControls/ShootPanel/Shoot")->Get<UiButton>(); }
};

// One axis that separates the boxes is enough. Touching counts as apart: a box that ends at x =
// 100 and one that begins at x = 100 pass, while an end at 100.5 against the same beginning fails
// unless they part on the y axis.
bool Apart(const UiBox& a, const UiBox& b) {
  return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}
// The slack absorbs rounding in the layout, on all four sides: with 0.01, an edge 0.005 outside
// passes and one 0.02 outside fails.
bool Inside(const UiBox& inner, const UiBox& outer, float slack = 0.01f) {
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack && inner.max.x <= outer.max.x + slack &&
         inner.max.y <= outer.max.y + slack;
}

// Every part of an element that shows lies inside it: icons, captions, state lines, locks.
void ExpectPartsInside(const SceneObject& element, const UiBox& box, const std::string& path) {
  for (int i = 0; i < element.ChildCount(); ++i) {
    const SceneObject& part = *element.Child(i);
    // A hidden part is skipped with all that lies under it, and so is a part without a rect.
    // ActiveSelf is enough here, since the walk comes down through active parents from an element
    // the caller has found active in the hierarchy.
    if (!part.ActiveSelf() || !part.Get<UiRect>()) continue;
    const UiBox b = part.Get<UiRect>()->Box();
    EXPECT_TRUE(Inside(b, box)) << path << "/" << part.Name() << " spills out of its element";
    if (const UiText* t = part.Get<UiText>()) {
      // The rect's height is the bound for one line of text; the 0.001 allows for float rounding
      // when the two are equal.
      EXPECT_LE(t->fontSize, b.Size().y + 1e-3f) << path << "/" << part.Name() << " is taller than its rect";
    }
    // The part's own box becomes the bound for its children, so each level is measured against its
    // direct parent, not against the outermost element.
    ExpectPartsInside(part, b, path + "/" + part.Name());
  }
}

// The HUD's elements under its canvas, each a box that nothing else may cover: with the gun's
// gauges, every warning, the no-ammunition prompt and the launcher's panel all showing at once.
const char* const kHudElements[] = {
    "ScoreBox", "TextDistance", "DistanceCaption", "HealthCaption", "HealthBarBack", "FuelCaption", "FuelBarBack",
    "GunGauges/HeatCaption", "GunGauges/CoolDownBarBack", "GunGauges/AmmoCaption", "GunGauges/TextAmmo",
    "PauseButton", "Warnings/Hit", "Warnings/LowHealth", "Warnings/LowFuel", "Warnings/Overheated",
    "SteerLeft", "SteerRight", "CombatControls/ShootPanel/Shoot", "CombatControls/LauncherEquip",
    "CombatControls/LauncherPanel/FireMissile", "CombatControls/Electrify", "CombatControls/NoAmmoPrompt",
    "RoadBlockWarning/Strip",
};

// Wide, near-square and upright windows, since width and height limit the layout differently.
// 640x360, 1280x720 and 1920x1080 share one 16:9 shape at three scales.
constexpr Vec2 kShapes[] = {{1280, 720}, {800, 600}, {720, 1280} /* portrait */, {2560, 1080} /* ultrawide */,
                            {640, 360}, {1920, 1080}, {1080, 2340} /* a tall phone */};

// One loaded run is walked through each text size at each window shape. A pass applies the setting
// and the shape, lets a frame run, forces the warnings up, then collects the box of each listed
// element and compares them all with the screen and with one another.
TEST_F(AccessibilityTest, TheHudAtEveryTextSizeAndWindowShapeKeepsEveryElementOnScreenAndApart) {
  Start();
  const float kBanner = 50;  // the bottom advert strip: the controls start above it
  for (int percent : SavedKeys::kTextSizes)
    for (const Vec2 shape : kShapes) {
      SCOPED_TRACE(testing::Message() << percent << " % at " << shape.x << "x" << shape.y);
      engine.Prefs().SetInt(SavedKeys::TextSize, percent);
      engine.SetScreenSize(shape);
      // The frame comes before the elements are forced to show, and none runs between that and the
      // measuring: the game's own update hides a warning whose condition does not hold, and the
      // player here is unhurt and fuelled.
      Tick();
      for (const char* shown : {"Warnings/Hit", "Warnings/LowHealth", "Warnings/LowFuel", "Warnings/Overheated",
                                "CombatControls/NoAmmoPrompt", "CombatControls/LauncherPanel", "RoadBlockWarning/Strip"})
        Hud().Find(shown)->SetActive(true);
      Canvas& canvas = *Hud().Get<Canvas>();
      const auto& size = *Hud().Get<TextSizeCanvas>();
      // The texts grow by the whole setting: the layout as far as the window lets it, the fonts the rest.
      const Vec2 grown = canvas.referenceResolution;
      // The unenlarged reference size is put in for a moment to read the scale this window would
      // have at 100 %, then the enlarged one goes back before any box is read. No frame runs in
      // between.
      canvas.referenceResolution = kit::kReferenceSize;
      const float plain = canvas.ScaleFactor();
      canvas.referenceResolution = grown;
      // Layout growth times font growth must make the whole setting. At 150 %, a window that lets
      // the layout grow 1.2 times needs a TextFactor of 1.25, as 1.2 x 1.25 = 1.5.
      EXPECT_NEAR(canvas.ScaleFactor() * size.TextFactor() / plain, percent / 100.0f, 1e-3f);
      // The screen's lower edge is raised to y = 50, so an element that reaches into the advert
      // strip fails as if it had left the window.
      const UiBox screen{Vec2{0, kBanner}, canvas.Size()};
      std::vector<std::pair<const char*, UiBox>> boxes;
      for (const char* path : kHudElements) {
        SceneObject* o = Hud().Find(path);
        // A missing element ends the test here, as the next lines dereference it; a hidden one
        // does too, since its box would say nothing about what the player sees.
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        const UiBox b = o->Get<UiRect>()->Box();
        EXPECT_TRUE(Inside(b, screen)) << path << " leaves the window";
        if (const UiText* t = o->Get<UiText>()) {
          EXPECT_LE(t->fontSize, b.Size().y + 1e-3f) << path << " is taller than its rect";
        }
        ExpectPartsInside(*o, b, path);
        boxes.emplace_back(path, b);
      }
      // With k starting at i + 1 each pair is compared once and no box with itself: 24 elements
      // make 276 pairs.
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
          EXPECT_TRUE(Apart(boxes[i].second, boxes[k].second)) << boxes[i].first << " overlaps " << boxes[k].first;
    }
}

TEST_F(AccessibilityTest, TheRunsScreensAndTheMenuFollowTheTextSizeAndStayWhole) {
  Start();
  struct Screen {
    SceneObject* canvas;
    const char* box;
  };
  // These pointers belong to the run scene of the Start above and are used up before the menu is
  // loaded further down.
  const Screen screens[] = {{C().pauseCanvas.Get(), "Box"}, {C().gameOverCanvas.Get(), "Base"}};
  for (int percent : SavedKeys::kTextSizes)
    for (const Vec2 shape : kShapes)
      for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << percent << " % at " << shape.x << "x" << shape.y << " " << s.canvas->Name());
        engine.Prefs().SetInt(SavedKeys::TextSize, percent);
        engine.SetScreenSize(shape);
        // Shown before the frame, so that the frame runs with the screen up at the new size.
        // Neither screen is hidden again, so from the second pass on both are active.
        s.canvas->SetActive(true);
        Tick();
        const UiBox b = s.canvas->Find(s.box)->Get<UiRect>()->Box();
        EXPECT_TRUE(Inside(b, UiBox{Vec2{0}, s.canvas->Get<Canvas>()->Size()}));
      }
  // The game over's corners: NEW BEST and WATCH REPLAY both show after a best run.
  SceneObject& base = *C().gameOverCanvas->Find("Base");
  // Forced up, as no best run was driven. The loops above have left the last text size and the
  // 1080x2340 window in place, so the corners are compared in that state.
  base.FindChild("NewBest")->SetActive(true);
  Tick();
  EXPECT_TRUE(Apart(base.FindChild("NewBest")->Get<UiRect>()->Box(), base.FindChild("WatchReplay")->Get<UiRect>()->Box()));
  for (const char* name : {"NewBest", "WatchReplay"})
    EXPECT_TRUE(Apart(base.FindChild(name)->Get<UiRect>()->Box(), base.FindChild("Revive")->Get<UiRect>()->Box())) << name;

  // The menu is laid out to its edges: there only the texts grow, inside their own rects.
  engine.LoadScene("BRXStartMenu");
  Tick(3);
  SceneObject* menu = engine.FindByName("MenuCanvas");
  ASSERT_NE(menu, nullptr);
  UiText& play = *menu->Find("MainPanel/Play/Caption")->Get<UiText>();
  // The loops above left their last text size in the save; without this step back to 100 the plain
  // font size would be read already grown.
  engine.Prefs().SetInt(SavedKeys::TextSize, 100);
  Tick();
  const float plain = play.fontSize;
  // The caption clips at 100 % and changes to shrinking once grown, which the check after the walk
  // below confirms.
  EXPECT_EQ(play.overflow, UiText::Overflow::Clip);
  engine.Prefs().SetInt(SavedKeys::TextSize, 150);
  Tick();
  // The menu's layout does not grow, so the font carries the whole setting: a caption of 40 would
  // become 60.
  EXPECT_FLOAT_EQ(play.fontSize, plain * 1.5f);
  // Grown, no text is taller than its own rect (none is built so): no line reaches its neighbour.
  std::function<void(const SceneObject&)> check = [&](const SceneObject& o) {
    // Hidden texts are not measured, but the walk still goes down through hidden objects. It is a
    // std::function because a plain lambda cannot name itself to recurse.
    if (const UiText* t = o.Get<UiText>(); t && o.ActiveInHierarchy()) {
      EXPECT_LE(t->fontSize, o.Get<UiRect>()->Box().Size().y + 1e-3f) << o.Name();
    }
    for (int i = 0; i < o.ChildCount(); ++i) check(*o.Child(i));
  };
  check(*menu);
  EXPECT_EQ(play.overflow, UiText::Overflow::Shrink) << "too wide for its rect, it shrinks back rather than spill";
  // The run's HUD grows by a changed reference resolution; an unchanged one here proves that the
  // menu took the other way.
  EXPECT_EQ(menu->Get<Canvas>()->referenceResolution, kit::kReferenceSize) << "the menu's layout keeps its size";
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

// Reading and stepping are tested apart: first what a stored value is read as, then what a step
// writes.
TEST_F(AccessibilityTest, TheTextSizeStepsRoundAndReadsAnythingElseAsAHundred) {
  SavedPrefs& p = engine.Prefs();
  EXPECT_EQ(PlayerSettings::TextSize(p), 100) << "fresh install";
  // Zero, a value between two steps, a step with its sign turned and a step with a digit too many:
  // none is a listed size, so each reads as 100 rather than as the nearest.
  for (int stored : {0, 130, -125, 1500}) {
    p.SetInt(SavedKeys::TextSize, stored);
    EXPECT_EQ(PlayerSettings::TextSize(p), 100) << stored;
  }
  // The loop above left 1500 stored; with the key gone, the check that adding the component writes
  // nothing has a meaning.
  p.DeleteKey(SavedKeys::TextSize);
  auto& size = Make("TextSize").Add<ToggleTextSize>();
  EXPECT_FALSE(p.HasKey(SavedKeys::TextSize)) << "nothing stored until the player steps it";
  // From the default 100 the steps go 125, 150, round to 100, then 125 again. The fourth shows
  // that the round goes on after the wrap.
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    size.Step();
    seen.push_back(p.GetInt(SavedKeys::TextSize));
  }
  EXPECT_EQ(seen, (std::vector<int>{125, 150, 100, 125}));
}

// [SECTION] fire held or toggled

TEST_F(AccessibilityTest, HeldFireLastsAsLongAsTheHoldAndToggledFireFromOnePressToTheNext) {
  // A row is a script: each action is carried out, frames pass, and the gun's state is compared
  // with the flag beside the action.
  struct Case {
    const char* what;
    bool toggle;
    std::vector<std::pair<const char*, bool>> steps;  // an action, then whether the gun fires after it
  };
  const Case cases[] = {
      {"held", false, {{"press", true}, {"wait", true}, {"release", false}, {"wait", false}}},
      {"toggled", true, {{"press", true}, {"release", true}, {"wait", true}, {"press", false}, {"release", false}}},
      {"toggled by key", true, {{"key", true}, {"wait", true}, {"key", false}, {"wait", false}}},
      {"toggled, then held mode chosen", true, {{"tap", true}, {"tap", false}, {"hold mode", false}, {"press", true}, {"release", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case loads the run again, so a toggle left on by one script cannot leak into the next.
    // The key is written as 0 or 1 in both modes, not left out.
    Start([&](SavedPrefs& p) { p.SetInt(SavedKeys::FireToggle, c.toggle ? 1 : 0); });
    UiButton& fire = FireButton();
    for (const auto& [action, firing] : c.steps) {
      SCOPED_TRACE(action);
      const std::string a = action;
      if (a == "press") fire.Press();
      if (a == "release") fire.Release();
      if (a == "tap") fire.Click();
      if (a == "key") {  // F, Left Ctrl or pad X, through the control's hotkey
        // The button stays down for two frames and must still count as one press: flipping on each
        // frame held would end with the gun silent again. The Tick after the actions then runs
        // with the button up.
        engine.GetInput().SetVirtualButton("Fire1", true);
        Tick(2);
        engine.GetInput().SetVirtualButton("Fire1", false);
      }
      // The mode changes in the middle of a run, without a reload. The press and release that
      // follow must already behave as a hold.
      if (a == "hold mode") engine.Prefs().SetInt(SavedKeys::FireToggle, 0);
      // A wait lasts 30 frames, long enough to show that the state holds by itself; other actions
      // get one frame to take effect.
      Tick(a == "wait" ? 30 : 1);
      EXPECT_EQ(Gun().isShooting, firing);
    }
    EXPECT_EQ(Log::ErrorCount(), 0u);
  }
}

TEST_F(AccessibilityTest, ToggledFireStopsByItselfWhenTheGunCannotFireAnyMore) {
  struct Case {
    const char* why;
    // It is handed the fixture and looks up the gun, the controller or the HUD when called, so the
    // table can be built before any scene is loaded.
    std::function<void(AccessibilityTest&)> happen;
    // The prompt belongs to the empty magazine alone; the other four causes stop the gun without
    // it.
    bool noAmmoPrompt;
  };
  const Case cases[] = {
      {"the magazine runs dry", [](AccessibilityTest& t) { t.Gun().currentAmmo = 0; }, true},
      {"the gun overheats", [](AccessibilityTest& t) { t.Gun().currentHeatValue = t.Gun().maxHeatLimit; }, false},
      {"the run pauses", [](AccessibilityTest& t) { t.C().Pause(true); }, false},
      {"the run is over", [](AccessibilityTest& t) { t.C().CallGameOver(true); }, false},
      {"the shoot panel is put away", [](AccessibilityTest& t) { t.Hud().Find("CombatControls/ShootPanel")->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Start([](SavedPrefs& p) { p.SetInt(SavedKeys::FireToggle, 1); });
    FireButton().Click();
    Tick();
    // Proves that the gun was firing before the cause struck; otherwise the silence checked below
    // could come from a press that never worked.
    ASSERT_TRUE(Gun().isShooting);
    c.happen(*this);
    Tick(3);
    EXPECT_FALSE(Gun().isShooting);
    // The control's own state must fall as well as the gun's. A control still set to firing could
    // start the gun again once the cause has passed.
    EXPECT_FALSE(FireButton().Get<FireControl>()->Firing());
    EXPECT_EQ(Hud().Find("CombatControls/NoAmmoPrompt")->ActiveSelf(), c.noAmmoPrompt);
    // A paused run is resumed here, so the last check covers the moment when the cause is gone and
    // nobody has pressed.
    if (C().isPaused) C().Unpause();
    Tick(3);
    EXPECT_FALSE(Gun().isShooting) << "firing again takes a new press";
  }
}

TEST_F(AccessibilityTest, AnOverheatedToggledGunCoolsAndFiresAgainOnTheNextPress) {
  Start([](SavedPrefs& p) { p.SetInt(SavedKeys::FireToggle, 1); });
  FireButton().Click();
  // The bound of 600 frames ends the wait for a gun that never overheats, so the assertion below
  // fails instead of the test hanging.
  for (int i = 0; i < 600 && !Gun().reachedMaxHeat; ++i) Tick();
  ASSERT_TRUE(Gun().reachedMaxHeat) << "it fired on to the heat limit";
  Tick();
  EXPECT_FALSE(Gun().isShooting);
  EXPECT_EQ(Hud().Find("CombatControls/ShootPanel/Shoot/State")->Get<UiText>()->text, "OVERHEAT");
  EXPECT_TRUE(Hud().Find("Warnings/Overheated")->ActiveSelf());
  // The same bound for cooling. The toggle stays off meanwhile, which is why the READY gun needs
  // the Click further down before it fires.
  for (int i = 0; i < 600 && Gun().reachedMaxHeat; ++i) Tick();
  EXPECT_FALSE(Gun().reachedMaxHeat) << "released, it cools";
  Tick();
  EXPECT_EQ(Hud().Find("CombatControls/ShootPanel/Shoot/State")->Get<UiText>()->text, "READY");
  FireButton().Click();
  Tick();
  EXPECT_TRUE(Gun().isShooting);
}

// Two ways to have nothing to fire: vehicle 0, and vehicle 2 with no weapon chosen. The click must
// neither switch the control on nor log an error.
TEST_F(AccessibilityTest, ToggledFireOnTheVanOrALockedControlDoesNothing) {
  for (int vehicle : {0, 2}) {
    SCOPED_TRACE(vehicle);
    Start([&](SavedPrefs& p) {
      p.SetInt(SavedKeys::FireToggle, 1);
      p.SetInt("SelectedVehicle", vehicle);
      p.DeleteKey("WeaponSelected");  // no weapon chosen: the shoot lock shows
    });
    FireButton().Click();
    Tick(3);
    EXPECT_FALSE(FireButton().Get<FireControl>()->Firing());
    // The gun is asked for directly and may be null; the fixture's Gun() would dereference it
    // unchecked.
    if (CarMountedGun* gun = CarMountedGun::Of(C().GetPlayer())) {
      EXPECT_FALSE(gun->isShooting);
    }
    EXPECT_EQ(Log::ErrorCount(), 0u);
  }
}

// [SECTION] the palette, and what tells things apart without it

TEST_F(AccessibilityTest, ThePaletteSwitchRecoloursBarsControlsWarningsAndPickups) {
  Start();
  struct Look {
    const char* path;
    Role role;
  };
  const Look looks[] = {
      {"HealthBarBack/HealthBar", Role::HealthBar}, {"FuelBarBack/FuelBar", Role::FuelBar},
      {"GunGauges/CoolDownBarBack/CoolDownBar", Role::HeatBar}, {"CombatControls/ShootPanel/Shoot", Role::Fire},
      {"CombatControls/LauncherEquip", Role::Launcher}, {"CombatControls/LauncherPanel/FireMissile", Role::Launch},
      {"CombatControls/Electrify", Role::Shock}, {"Warnings/LowFuel/Icon", Role::Warning},
      {"RoadBlockWarning/Strip/Icon", Role::Warning},
  };
  // Alpha is dropped, so an element may be more or less see-through than its palette entry and
  // still match.
  auto rgb = [](Vec4 c) { return Vec3(c); };
  // The third pass goes back to the standard palette, so a switch that works in one direction only
  // fails.
  for (bool safe : {false, true, false}) {
    SCOPED_TRACE(safe ? "colour-safe" : "standard");
    engine.Prefs().SetInt(SavedKeys::ColourBlindPalette, safe ? 1 : 0);
    Tick();  // the run reads the change at once
    for (const Look& l : looks)
      EXPECT_EQ(rgb(Hud().Find(l.path)->Get<UiImage>()->color), rgb(ColourPalette::Of(l.role, safe))) << l.path;
    // Checked apart from the table because it is a text, while each row above is read as an image.
    EXPECT_EQ(rgb(Hud().Find("GunGauges/TextAmmo")->Get<UiText>()->color), rgb(ColourPalette::Of(Role::AmmoReadout, safe)));
    // A pickup cloned onto the road glows in its colour of the palette now chosen.
    SceneObject& can = engine.Clone(*C().spawnPickups[0], Vec3{0}, Quat{1, 0, 0, 0});  // the fuel can
    Tick();
    EXPECT_EQ(rgb(can.FindChild("Glow")->Get<MeshRenderer>()->color), rgb(ColourPalette::Of(Role::FuelPickup, safe)));
    EXPECT_EQ(rgb(can.FindChild("Beam")->Get<MeshRenderer>()->color), rgb(ColourPalette::Of(Role::FuelPickup, safe)));
    engine.Destroy(can);
    // A road block's warning diamond, handed out by the pool, in the warning colour now chosen.
    const Vec3 at = C().GetPlayer()->Owner().Position();
    // The start is set kRoadBlocksFrom behind the player, so it agrees with the travelled distance
    // set next: with the player at z = 500 and a stretch of 300, the start would lie at z = 200.
    C().SetStartDistance(at - Vec3{0, 0, run_tuning::kRoadBlocksFrom});  // past the stretch without blocks
    C().totalDistanceTravelled = run_tuning::kRoadBlocksFrom;
    SceneObject* block = ObjectPooler::poolerInstance->GetSpecificObject("RoadBlock");
    block->SetPosition(at + Vec3{0, 0, run_tuning::kSpawnOffset});
    block->SetActive(true);
    // The block must still be up after being activated, or the colour below would be read from one
    // that had put itself away.
    ASSERT_TRUE(block->ActiveSelf());
    EXPECT_EQ(rgb(block->FindChild("SignBoard")->Get<MeshRenderer>()->color), rgb(ColourPalette::Of(Role::Warning, safe)));
    // Put away again, so the block does not stand on the road during the next pass.
    block->SetActive(false);
  }
  // Guards the loop above: were the two palettes alike for this role, the switch could do nothing
  // and the comparisons would still pass.
  EXPECT_NE(ColourPalette::Of(Role::HealthBar, true), ColourPalette::Of(Role::HealthBar, false));
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(AccessibilityTest, WithinEachGroupNoTwoShareAColourInEitherPalette) {
  const std::vector<std::vector<Role>> groups = {
      {Role::HealthBar, Role::FuelBar, Role::HeatBar, Role::AmmoReadout},
      {Role::HealthPickup, Role::FuelPickup, Role::AmmoPickup, Role::ScorePickup},
      {Role::Fire, Role::Launcher, Role::Launch, Role::Shock},
  };
  for (bool safe : {false, true})
    for (const auto& group : groups) {
      // A set keeps equal colours once, so four roles of which two match leave three entries and
      // the size check fails. Alpha is left out: two colours that differ in it alone count as the
      // same.
      std::set<std::tuple<float, float, float>> colours;
      for (Role r : group) {
        const Vec4 c = ColourPalette::Of(r, safe);
        colours.insert({c.x, c.y, c.z});
      }
      EXPECT_EQ(colours.size(), group.size()) << (safe ? "colour-safe" : "standard");
    }
  // Each gauge shares its colour with the pickup that fills it: the link reads in either palette.
  for (auto [bar, pickup] : {std::pair{Role::HealthBar, Role::HealthPickup}, std::pair{Role::FuelBar, Role::FuelPickup},
                             std::pair{Role::AmmoReadout, Role::AmmoPickup}})
    EXPECT_EQ(ColourPalette::Of(bar, true), ColourPalette::Of(pickup, true));
}

TEST_F(AccessibilityTest, EveryToldApartElementAlsoCarriesAnIconOrWords) {
  Start();
  struct Sign {
    const char* path;   // under the HUD
    const char* icon;   // its picture (none: "")
    const char* words;  // what it says (none: "")
  };
  const Sign signs[] = {
      {"HealthBarBack/Icon", "icon_health", ""},   {"HealthCaption", "", "HP"},
      {"FuelBarBack/Icon", "icon_fuel", ""},       {"FuelCaption", "", "FUEL"},
      {"GunGauges/CoolDownBarBack/Icon", "icon_heat", ""}, {"GunGauges/HeatCaption", "", "HEAT"},
      {"GunGauges/TextAmmo/Icon", "icon_ammo", ""}, {"GunGauges/AmmoCaption", "", "AMMO"},
      {"Warnings/Hit/Icon", "icon_hit", ""},       {"Warnings/Hit/Text", "", "HIT"},
      {"Warnings/LowHealth/Icon", "icon_health", ""}, {"Warnings/LowHealth/Text", "", "LOW HEALTH"},
      {"Warnings/LowFuel/Icon", "icon_fuel", ""},  {"Warnings/LowFuel/Text", "", "LOW FUEL"},
      {"Warnings/Overheated/Icon", "icon_heat", ""}, {"Warnings/Overheated/Text", "", "OVERHEATED"},
      {"CombatControls/NoAmmoPrompt/Icon", "icon_ammo", ""}, {"CombatControls/NoAmmoPrompt/Text", "", "OUT OF AMMO"},
      {"CombatControls/ShootPanel/Shoot/State", "", "READY"},
      {"CombatControls/LauncherEquip/LauncherLock/Padlock", "lock", ""},
      {"CombatControls/Electrify/ElectrifyLock/Padlock", "lock", ""},
  };
  for (const Sign& s : signs) {
    SCOPED_TRACE(s.path);
    SceneObject* o = Hud().Find(s.path);
    ASSERT_NE(o, nullptr);
    // An empty string marks a column that does not apply; its first character is then the
    // terminating zero and the check is skipped.
    if (*s.icon) {
      EXPECT_EQ(o->Get<UiImage>()->picture, s.icon);
    }
    if (*s.words) {
      EXPECT_EQ(o->Get<UiText>()->text, s.words);
    }
  }
  // Each pickup has an item of its own shape under its glow: no two are built alike.
  std::set<std::vector<std::string>> shapes;
  // The set keeps a template once however often the spawn list names it, so the count is of kinds,
  // not of list entries.
  std::set<const ObjectTemplate*> kinds(C().spawnPickups.begin(), C().spawnPickups.end());
  ASSERT_EQ(kinds.size(), 4u) << "fuel, health, ammunition and points";
  for (const ObjectTemplate* kind : kinds) {
    SceneObject& p = engine.Clone(*kind, Vec3{0}, Quat{1, 0, 0, 0});
    // The names of the item's direct children, in order, stand for its shape. Two kinds built from
    // the same parts would fall together in the set and leave 3 instead of 4.
    std::vector<std::string> parts;
    const SceneObject& item = *p.FindChild("Item");
    for (int i = 0; i < item.ChildCount(); ++i) parts.push_back(item.Child(i)->Name());
    shapes.insert(parts);
    engine.Destroy(p);
  }
  EXPECT_EQ(shapes.size(), 4u);
}

TEST_F(AccessibilityTest, WarningsShowWhileTheirConditionHolds) {
  Start();
  BRXPlayer& p = *C().GetPlayer();
  auto shown = [&](const char* w) { return Hud().Find(std::string("Warnings/") + w)->ActiveSelf(); };
  Tick();
  EXPECT_FALSE(shown("LowHealth"));
  EXPECT_FALSE(shown("LowFuel"));
  EXPECT_FALSE(shown("Hit"));
  // The values are set directly, with no collision: a full 100 would drop to 20 here. The next
  // frame must notice both the low level and the fall itself, which raises HIT.
  p.health = p.healthMax * 0.2f;
  p.fuel = p.fuelMax * 0.1f;
  Tick();
  EXPECT_TRUE(shown("LowHealth"));
  EXPECT_TRUE(shown("LowFuel"));
  EXPECT_TRUE(shown("Hit")) << "a loss of health says HIT, with or without the red edges";
  // Health is still low during these 90 frames, so HIT must go out with time and not with the
  // refill.
  Tick(90);
  EXPECT_FALSE(shown("Hit")) << "for a moment only";
  p.health = p.healthMax;
  p.fuel = p.fuelMax;
  Tick();
  EXPECT_FALSE(shown("LowHealth"));
  EXPECT_FALSE(shown("LowFuel"));
}

}  // namespace

namespace {

// [SECTION] the settings' accessibility page

TEST_F(AccessibilityTest, TheAccessibilityPageSetsEachChoiceAndEscapeLeavesOnlyThePage) {
  engine.Prefs().SetInt("PP_aggred", 1);
  engine.Prefs().SetString("GamerID", "Dana");
  RegisterScenes(engine);
  engine.LoadScene("BRXStartMenu");
  Tick(3);
  SceneObject& canvas = *engine.FindByName("MenuCanvas");
  SceneObject& settings = *canvas.FindChild("Settings");
  SceneObject& page = *settings.FindChild("Accessibility");
  // Opened directly, without the main panel's button; the test after this one goes through that
  // button.
  settings.SetActive(true);
  Tick();
  settings.Find("Box/Accessibility")->Get<UiButton>()->Click();
  Tick();
  ASSERT_TRUE(page.ActiveSelf());
  struct Row {
    // A row pairs what its State text says before and after one click with the number the click
    // must store.
    const char* name;
    const char* key;
    const char* before;
    int stored;
    const char* after;
  };
  const Row rows[] = {
      {"Palette", SavedKeys::ColourBlindPalette.name, "STANDARD", 1, "COLOUR-SAFE"},
      {"TextSize", SavedKeys::TextSize.name, "100 %", 125, "125 %"},
      {"FireMode", SavedKeys::FireToggle.name, "HOLD", 1, "TOGGLE"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SceneObject& row = *page.FindChild(r.name);
    EXPECT_EQ(row.FindChild("State")->Get<UiText>()->text, r.before);
    // The default is shown without being written: the text already reads as in the before column
    // while the save has no such key.
    EXPECT_FALSE(engine.Prefs().HasKey(r.key)) << "nothing stored until the player chooses";
    row.Get<UiButton>()->Click();
    Tick();
    EXPECT_EQ(row.FindChild("State")->Get<UiText>()->text, r.after);
    EXPECT_EQ(engine.Prefs().GetInt(r.key), r.stored);
  }
  // The button is held for two frames and let go for two, so the second call is a new press. One
  // press must close one level, even while it is still held on the next frame.
  auto escape = [&] {
    engine.GetInput().SetVirtualButton("Cancel", true);
    Tick(2);
    engine.GetInput().SetVirtualButton("Cancel", false);
    Tick(2);
  };
  escape();
  EXPECT_FALSE(page.ActiveSelf());
  EXPECT_TRUE(settings.ActiveSelf()) << "Escape on the page goes back to the settings, not past them";
  escape();
  EXPECT_FALSE(settings.ActiveSelf());
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

// Each page the settings lead to takes the settings box's place, on a box nothing shows through:
// one title and one BACK on screen, at the largest text too.
TEST_F(AccessibilityTest, TheSettingsPagesShowOneAtATimeOnAnOpaqueBox) {
  engine.Prefs().SetInt("PP_aggred", 1);
  engine.Prefs().SetString("GamerID", "Dana");
  engine.Prefs().SetInt(SavedKeys::TextSize, 150);
  RegisterScenes(engine);
  engine.LoadScene("BRXStartMenu");
  Tick(3);
  SceneObject& canvas = *engine.FindByName("MenuCanvas");
  SceneObject& settings = *canvas.FindChild("Settings");
  // The BACK controls on screen.
  auto backs = [&] {
    // All objects of the scene are searched by name, and those hidden by a parent are left out.
    // The result therefore counts the BACK controls a player could see, whichever page they belong
    // to.
    std::vector<UiButton*> shown;
    for (const auto& o : engine.ActiveScene().Objects())
      if (UiButton* b = o->Get<UiButton>(); b && o->Name() == "Back" && o->ActiveInHierarchy()) shown.push_back(b);
    return shown;
  };
  for (const char* open : {"Controls", "Accessibility", "Backup"}) {
    SCOPED_TRACE(open);
    canvas.Find("MainPanel/Settings")->Get<UiButton>()->Click();
    Tick();
    ASSERT_EQ(backs().size(), 1u);
    // The parent of a BACK control is the box it sits on; an alpha of 1 means nothing behind it
    // shows through.
    EXPECT_EQ(backs()[0]->Owner().Parent()->Get<UiImage>()->color.a, 1.0f) << "the settings box";
    settings.Find(std::string("Box/") + open)->Get<UiButton>()->Click();
    Tick();
    const auto shown = backs();
    ASSERT_EQ(shown.size(), 1u) << "one page, one BACK";
    const SceneObject& page = *shown[0]->Owner().Parent();
    EXPECT_NE(page.Name(), "Box") << "the page, not the settings under it";
    EXPECT_EQ(page.Get<UiImage>()->color.a, 1.0f);
    shown[0]->Click();
    Tick();
    ASSERT_EQ(backs().size(), 1u);
    EXPECT_TRUE(settings.FindChild("Box")->ActiveSelf()) << "back on the settings";
    // Leaves the settings altogether, so the next pass opens them from the main panel again.
    settings.Find("Box/Back")->Get<UiButton>()->Click();
    Tick();
    EXPECT_FALSE(settings.ActiveSelf());
  }
}

}  // namespace

namespace {

// [SECTION] a price too dear is red and says so in words; what is owned never is

TEST_F(AccessibilityTest, APriceTooDearIsRedAndSaysSoInWordsButNeverForWhatIsOwned) {
  // One row is a wallet, an ownership and a place in the menu, with the verdict expected there.
  // Price and note are paths under the menu canvas.
  struct Case {
    const char* what;
    const char* page;   // its control on the main panel
    int coins;
    int steps;          // NEXT presses in a garage
    const char* owned;  // an ownership key stored as 1 for this case, all others 0
    const char* price;  // the price label, and the note beside it
    const char* note;
    bool tooDear;
  };
  const char* kVehicle = "VehiclePanel/Price";
  const char* kVehicleNote = "VehiclePanel/ShortOfCoins";
  const char* kWeapon = "WeaponPanel/Price";
  const char* kWeaponNote = "WeaponPanel/ShortOfCoins";
  const char* kStreet = "StreetPicker/Box/NightDistrict/Lock/Price";
  const char* kStreetNote = "StreetPicker/Box/NightDistrict/Lock/ShortOfCoins";
  // The last two rows mark the boundary: 99999 coins are too few for the night district and 100000
  // are enough, so having exactly the price counts as affordable.
  const Case cases[] = {
      {"the owned starter van", "Garage", 1000, 0, nullptr, kVehicle, kVehicleNote, false},
      {"a vehicle for sale, too dear", "Garage", 1000, 1, nullptr, kVehicle, kVehicleNote, true},
      {"the same, with coins enough", "Garage", 2000000, 1, nullptr, kVehicle, kVehicleNote, false},
      {"an owned vehicle dearer than the coins", "Garage", 1000, 1, "Vehicle_1", kVehicle, kVehicleNote, false},
      {"a weapon for sale, too dear", "Weapons", 1000, 0, nullptr, kWeapon, kWeaponNote, true},
      {"an owned weapon dearer than the coins", "Weapons", 1000, 0, "Weapon_0", kWeapon, kWeaponNote, false},
      {"the night district for sale, one coin short", "Street", 99999, 0, nullptr, kStreet, kStreetNote, true},
      {"the night district with coins enough", "Street", 100000, 0, nullptr, kStreet, kStreetNote, false},
  };
  // Compared for exact equality below, so it has to match the label's tint in all four components.
  const Vec4 red{0.9f, 0.3f, 0.25f, 1};  // the tint of a price too dear
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.Prefs().SetInt("PP_aggred", 1);
    engine.Prefs().SetString("GamerID", "Dana");
    engine.Prefs().SetInt("SavedCoins", c.coins);
    // Each pass writes all three keys, because the save outlives a case: Vehicle_1 left at 1 would
    // make a later vehicle row owned. The null test comes first, as a string_view must not be
    // built from a null pointer.
    for (const char* key : {"Vehicle_1", "Weapon_0", "Envi_0"})
      engine.Prefs().SetInt(key, c.owned && std::string_view(key) == c.owned ? 1 : 0);
    if (!engine.HasScene("BRXStartMenu")) RegisterScenes(engine);
    engine.LoadScene("BRXStartMenu");
    Tick(3);
    SceneObject& canvas = *engine.FindByName("MenuCanvas");
    canvas.FindChild("MainPanel")->FindChild(c.page)->Get<UiButton>()->Click();
    Tick();
    for (int i = 0; i < c.steps; ++i) {
      engine.FindByName("VehiclePanelArrows")->FindChild("Next")->Get<UiButton>()->Click();
      Tick();
    }
    Tick();
    const SceneObject* price = canvas.Find(c.price);
    const SceneObject* note = canvas.Find(c.note);
    // The label has to be on screen in the cases that are not too dear as well; otherwise a hidden
    // label would pass as not red.
    ASSERT_TRUE(price && price->ActiveInHierarchy());
    ASSERT_NE(note, nullptr);
    // Works both ways: red where the price is too dear, and not red in the other cases. The note
    // beside it must appear and vanish by the same rule.
    EXPECT_EQ(price->Get<UiText>()->color == red, c.tooDear);
    EXPECT_EQ(note->ActiveInHierarchy(), c.tooDear);
  }
}

}  // namespace
