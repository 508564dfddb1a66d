// The start menu's adverts and notifications: the placements, the app-open advert at the app's
// start, the banner along the bottom edge (clear of the main panel and the DAILY and SPIN row),
// interstitials on the way out of the garages, and a notification when a daily reward waits.
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "menu/daily_rewards.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "scenes/menu/menu_parts.h"
#include "services/ads.h"
#include "services/app_open_ads.h"
#include "services/banner_ad.h"
#include "services/basic_ui.h"
#include "services/qm_utils.h"

namespace menu_parts {

namespace {
UiButton* BackOf(const Ref<SceneObject>& panel) {
  SceneObject* p = panel.Get();
  SceneObject* back = p ? p->FindChild("Back") : nullptr;
  return back ? back->Get<UiButton>() : nullptr;
}
}  // namespace

void BuildServices(Menu& m) {
  SceneObject& adverts = m.scene->CreateObject("Adverts");
  adverts.Add<Ads>();
  auto& appOpen = adverts.Add<AppOpenAds>();
  appOpen.appOpenAdsID = "brixvale-house-app-open";
  appOpen.so = ScreenOrientation::LandscapeLeft;
  appOpen.NeedStartUpAd = m.appStart;  // not each time a run comes back to the menu
  appOpen.mobileAds = m.services.mobileAds;
  auto& banner = adverts.Add<Banner_Ad>();
  banner.adUnitId = "brixvale-house-menu-banner";
  banner.banner_type = Banner_Type::BANNER;
  banner.banner_position = Banner_Position::BOTTOM;
  banner.mobileAds = m.services.mobileAds;

  // On the menu's controller, which stays active while the garages come and go.
  auto& hooks = m.game->Owner().Add<BasicUI>();
  if (UiButton* back = BackOf(m.panels->vehiclePanel)) back->onClick.Add(hooks, &BasicUI::PlayInterstitialAd_Primary);
  if (UiButton* back = BackOf(m.panels->weaponsPanel)) back->onClick.Add(hooks, &BasicUI::PlayInterstitialAd_Secondary);

  if (auto* rewards = m.game->Owner().Get<DailyRewards>())
    rewards->onClaimWaiting.Add([] {
      if (QMutils* hub = QMutils::instance.Get())
        hub->PostLocalNotificationOnce("Daily reward waiting", "Claim today's coins in the DAILY calendar");
    });
}

}  // namespace menu_parts
