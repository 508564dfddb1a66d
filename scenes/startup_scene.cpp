#include "scenes/startup_scene.h"

#include "core/scene.h"
#include "core/scene_object.h"
#include "scenes/scene_kit.h"
#include "services/qm_utils.h"

using kit::Rgb;

void BuildStartupScene(Scene& scene, const SceneSettings& settings) {
  SceneObject& splash = kit::TitleScreen(scene, "Splash");
  kit::Label(splash, "Tagline", {0.5f, 0.5f}, {0, -30}, {900, 50}, "ONE STREET. NO END. NO BRAKES.", 30).color =
      Rgb(0.9f, 0.88f, 0.82f);
  kit::Label(splash, "Studio", {0.5f, 0}, {0, 40}, {600, 30}, "a Brixvale game", 20).color = Rgb(1, 1, 1, 0.5f);

  // The hub outlives this scene; it starts the outside services and loads the next scene. The
  // identifiers are the game's own, for its house adverts and local services.
  auto& hub = scene.CreateObject("Services").Add<QMutils>();
  hub.services = settings.services;
  hub.MediationApp_ID = "brixvale-house";
  hub.PushApp_ID = "brixvale-local-push";
  hub.Start_Social = true;
  hub.ShareLink = "https://brixvale.example/drive";
  hub.ShareDescription1 = "Brixvale";
  hub.ShareDescription2 = "One street. No end. No brakes. How far can you drive?";
  hub.adUnitId = "brixvale-house-interstitial";
  hub.BannerAD_Type = Bannertype::Banner;
  hub.BannerAD_Pos = BannerPos::Bottom;
  hub.PackageName = "org.brixvale.game";
}
