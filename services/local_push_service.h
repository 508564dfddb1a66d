// LocalPushService — push notifications on the desktop: the game's own local notifications,
// shown as toasts.
//
// The set-up calls are recorded. A posted notification arrives a frame later: with the app in the
// foreground it goes through the foreground handler and shows for four seconds at the top when the
// handler returns one (none suppresses it; with no handler it shows as posted); with the app in the
// background (Engine::AppPaused) it is kept and arrives when the app comes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/push_service.h"

class Engine;
class HouseAdStage;

class LocalPushService : public PushService {
 public:
  static constexpr float kToastSeconds = 4;

  LocalPushService(Engine& engine, std::function<HouseAdStage&()> stage);

  void SetLogLevel(PushLogLevel logLevel, PushLogLevel alertLevel) override;
  void Initialize(const std::string& appId) override;
  void SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) override;
  void SetLaunchUrlsInApp(bool inApp) override;
  void SetForegroundHandler(ForegroundHandler handler) override;
  void PostLocalNotification(const PushNotification& notification) override;

  void OnAppPause(bool paused);  // the stage's: what waited in the background arrives

  // [SECTION] what the set-up recorded
  PushLogLevel LogLevel() const { return logLevel_; }
  PushLogLevel AlertLevel() const { return alertLevel_; }
  const std::string& AppId() const { return appId_; }
  bool LaunchUrlsInApp() const { return launchUrlsInApp_; }
  bool HasOpenedHandler() const { return static_cast<bool>(opened_); }
  bool HasForegroundHandler() const { return static_cast<bool>(foreground_); }
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  void Arrive(const PushNotification& notification);

  Engine& engine_;
  std::function<HouseAdStage&()> stage_;
  PushLogLevel logLevel_ = PushLogLevel::Warn, alertLevel_ = PushLogLevel::None;
  std::string appId_;
  bool launchUrlsInApp_ = false;
  std::function<void(const PushNotification&)> opened_;
  ForegroundHandler foreground_;
  std::vector<PushNotification> waiting_;  // arrived in the background
};
