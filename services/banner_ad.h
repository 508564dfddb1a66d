// Banner_Ad — a banner of the mobile ads SDK at the top or bottom of the screen, created and
// loaded when the behaviour is created; the SDK shows it once loaded. It goes with its scene.
#pragma once

#include <memory>
#include <string>

#include "core/behaviour.h"
#include "services/mobile_ads.h"

enum class Banner_Type { BANNER = 0, LARGE = 1, RECTANGLE = 2, SMART = 3 };
enum class Banner_Position { TOP = 0, BOTTOM = 1 };

class Banner_Ad : public Behaviour {
 public:
  std::string adUnitId;                                     // (scene)
  Banner_Type banner_type = Banner_Type::BANNER;            // (scene)
  Banner_Position banner_position = Banner_Position::BOTTOM;  // (scene)
  std::shared_ptr<BannerView> bannerview;                   // the SDK's view, or none
  MobileAds* mobileAds = nullptr;                           // the SDK client (scene); none skips every call

  // BANNER 320 × 50, LARGE a 728 × 90 leaderboard, RECTANGLE 300 × 250, SMART the screen's width.
  static AdSize SizeOf(Banner_Type type);

  void OnCreate() override { Show_Banner_Ad(); }
  void OnDestroy() override;
  void Show_Banner_Ad();     // a new view, loading; an earlier one is only let go
  void RequestBanner();      // shows the view
  void Hide();
  void Destroy_Banner_Ad();  // the handle stays; a view is destroyed once
  BRX_NAMED_OPS(BRX_OP(Banner_Ad, Show_Banner_Ad), BRX_OP(Banner_Ad, RequestBanner), BRX_OP(Banner_Ad, Hide),
                BRX_OP(Banner_Ad, Destroy_Banner_Ad))

 private:
  bool viewDestroyed_ = false;
};
