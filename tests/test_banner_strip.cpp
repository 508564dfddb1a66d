// A banner along the bottom edge takes a strip of the whole width: every control of the start menu
// and of the run, on every page, lies above it, at every text size and window shape.
#include "tests/recording_services.h"
#include "tests/test_support.h"

#include <memory>
#include <string>

#include "core/canvas.h"
#include "core/saved_prefs.h"
#include "core/ui_button.h"
#include "core/ui_rect.h"
#include "progress/saved_keys.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/scene_settings.h"
#include "services/desktop_services.h"

namespace {

const Canvas* CanvasOf(const SceneObject& o) {
  for (const SceneObject* at = &o; at; at = at->Parent())
    if (const auto* c = at->Get<Canvas>()) return c;
  return nullptr;
}

// Pixels, origin bottom-left.
UiBox OnScreen(const SceneObject& o) {
  const float scale = CanvasOf(o)->ScaleFactor();
  const UiBox b = o.Get<UiRect>()->Box();
  return {b.min * scale, b.max * scale};
}

std::string PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const SceneObject* at = o.Parent(); at; at = at->Parent()) path = at->Name() + "/" + path;
  return path;
}

class BannerStripTest : public EngineTest {
 protected:
  BannerStripTest() {
    engine.Prefs().SetInt(SavedKeys::PP_aggred, 1);
    engine.Prefs().SetString(SavedKeys::GamerID, "Tester");
    engine.Prefs().SetInt(SavedKeys::SelectedVehicle, 2);  // armed: the run shows all its controls
    engine.Prefs().SetInt(SavedKeys::WeaponSelected, 1);
    HouseAdSettings quick;
    quick.fill = 1;
    quick.loadDelay = 0;
    services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), quick);
    SceneSettings settings;
    settings.services = services->Clients();
    RegisterScenes(engine, settings);
    MakeHub(engine, services->Clients());
    Tick(3);
  }
  ~BannerStripTest() override { engine.UnloadAll(); }

  // The top edge of the banners along the bottom (pixels); 0 while none shows.
  float StripTop() {
    float top = 0;
    for (const auto& o : engine.KeptScene().Objects())
      if (o->Name() == "Banner" && o->ActiveInHierarchy()) top = std::max(top, OnScreen(*o).max.y);
    return top;
  }

  // Every control of the scene, shown or not: each panel and page can be opened. Above the strip,
  // and not pushed off the top for it.
  void ExpectEveryControlAbove(float strip, const std::string& where) {
    int controls = 0;
    for (const auto& o : engine.ActiveScene().Objects()) {
      if (!o->Get<UiButton>() || !o->Get<UiRect>() || !CanvasOf(*o)) continue;
      ++controls;
      const UiBox b = OnScreen(*o);
      EXPECT_GE(b.min.y, strip - 0.01f) << where << ": " << PathOf(*o) << " lies under the banner";
      EXPECT_LE(b.max.y, engine.ScreenSize().y + 0.01f) << where << ": " << PathOf(*o) << " is pushed off the top";
    }
    EXPECT_GT(controls, 10) << where;
  }

  std::unique_ptr<DesktopServices> services;
};

TEST_F(BannerStripTest, NoControlOfTheMenuOrTheRunLiesUnderTheBottomBanner) {
  const Vec2 shapes[] = {{1280, 720}, {2400, 1000} /* wide */, {1920, 1080}, {960, 720} /* 4:3 */, {720, 1280}};
  for (const char* scene : {kMenuSceneName, run_tuning::kSceneName}) {
    engine.LoadScene(scene);
    Tick(5);
    // Every canvas awake, as when its screen shows, so that each follows the text size.
    for (const auto& o : engine.ActiveScene().Objects())
      if (o->Get<Canvas>()) o->SetActive(true);
    for (int percent : SavedKeys::kTextSizes)
      for (const Vec2 shape : shapes) {
        const std::string where = std::string(scene) + " at " + std::to_string(percent) + " % on " +
                                  std::to_string(static_cast<int>(shape.x)) + "x" + std::to_string(static_cast<int>(shape.y));
        engine.Prefs().SetInt(SavedKeys::TextSize, percent);
        engine.SetScreenSize(shape);
        Tick(2);
        const float strip = StripTop();
        ASSERT_GT(strip, 0) << where << ": the banner shows";
        ExpectEveryControlAbove(strip, where);
      }
  }
}

TEST_F(BannerStripTest, WithoutABannerTheScreensHaveTheWholeWindow) {
  engine.Prefs().SetInt(SavedKeys::AdvertsOn, 0);
  engine.LoadScene(kMenuSceneName);
  Tick(30);  // the adverts setting is read a few times a second
  ASSERT_EQ(StripTop(), 0);
  const Canvas& menu = *engine.FindByName("MenuCanvas")->Get<Canvas>();
  EXPECT_EQ(menu.Area().min, Vec2{0});
  EXPECT_EQ(menu.Area().max, menu.Size());
  // Switched on again, the banner comes back and takes its strip.
  engine.Prefs().SetInt(SavedKeys::AdvertsOn, 1);
  Tick(30);
  const float strip = StripTop();
  ASSERT_GT(strip, 0);
  EXPECT_NEAR(menu.Area().min.y * menu.ScaleFactor(), strip, 0.01f);
  EXPECT_NEAR(menu.Area().max.y, menu.Size().y, 0.01f);
}

}  // namespace
