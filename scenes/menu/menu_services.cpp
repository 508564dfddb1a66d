// The start menu's adverts and notifications: the placements, the app-open advert at the app's
// start, the banner along the bottom edge (clear of the main panel and the DAILY and SPIN row),
// and a notification when a daily reward waits. Leaving a garage asks for no interstitial: one
// there came after almost every visit.
#include "core/scene.h"
#include "core/scene_object.h"
#include "menu/daily_rewards.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "scenes/menu/menu_parts.h"
#include "services/ads.h"
#include "services/app_open_ads.h"
#include "services/banner_ad.h"
#include "services/qm_utils.h"

namespace menu_parts {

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

  if (auto* rewards = m.game->Owner().Get<DailyRewards>())
    rewards->onClaimWaiting.Add([] {
      if (QMutils* hub = QMutils::instance.Get())
        hub->PostLocalNotificationOnce("Daily reward waiting", "Claim today's coins in the DAILY calendar");
    });
}

}  // namespace menu_parts
