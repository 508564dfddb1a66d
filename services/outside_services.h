// OutsideServices — the clients of the outside services a game build talks to, handed to the
// scenes by whoever owns them (the executable: the desktop set; tests: recording ones). Any may be
// absent; the behaviours that use one skip the call then.
#pragma once

class AnalyticsService;
class MediationNetwork;
class MobileAds;
class PushService;
class SocialNetwork;

struct OutsideServices {
  MediationNetwork* mediation = nullptr;
  MobileAds* mobileAds = nullptr;
  SocialNetwork* social = nullptr;
  PushService* push = nullptr;
  AnalyticsService* analytics = nullptr;
};
