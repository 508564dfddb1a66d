/*
 * Creates a banner view from the scene's settings and starts its load, then forwards show, hide
 * and destroy to that view. Without an SDK client no view is made and those calls do nothing.
 */
#include "services/banner_ad.h"

#include "core/log.h"

AdSize Banner_Ad::SizeOf(Banner_Type type) {
  switch (type) {
    case Banner_Type::BANNER: return AdSize::Banner();
    case Banner_Type::LARGE: return AdSize::Leaderboard();
    case Banner_Type::RECTANGLE: return AdSize::MediumRectangle();
    case Banner_Type::SMART: return AdSize::SmartBanner();
  }
  Log::Error("banner type ", static_cast<int>(type), " is none of the four; the standard banner is asked for");
  return AdSize::Banner();
}

void Banner_Ad::Show_Banner_Ad() {
  if (!mobileAds) return;
  // Any position other than TOP ends up at the bottom.
  const AdPosition edge = banner_position == Banner_Position::TOP ? AdPosition::Top : AdPosition::Bottom;
  bannerview = mobileAds->CreateBannerView(adUnitId, SizeOf(banner_type), edge);
  viewDestroyed_ = false;
  if (bannerview) bannerview->Load(AdRequest{});
}

void Banner_Ad::RequestBanner() {
  if (bannerview) bannerview->Show();
}

void Banner_Ad::Hide() {
  if (bannerview) bannerview->Hide();
}

void Banner_Ad::Destroy_Banner_Ad() {
  // The handle is kept after destruction, so this flag, reset for each new view, is what stops a
  // second Destroy.
  if (!bannerview || viewDestroyed_) return;
  bannerview->Destroy();
  viewDestroyed_ = true;
}

// A banner left behind would cover the next scene's controls at that edge.
void Banner_Ad::OnDestroy() { Destroy_Banner_Ad(); }
