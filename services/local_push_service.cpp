/*
 * Delivers the app's own notifications as toasts on the stage. A posted one is copied and sent
 * through the stage's queue to Arrive, which holds it back while the app is paused, lets the
 * foreground handler change or drop it, and then shows it. OnAppPause sends the held ones round
 * again on return.
 */
#include "services/local_push_service.h"

#include "core/engine.h"
#include "core/log.h"
#include "services/house_ad_stage.h"

LocalPushService::LocalPushService(Engine& engine, std::function<HouseAdStage&()> stage)
    : engine_(engine), stage_(std::move(stage)) {}

void LocalPushService::SetLogLevel(PushLogLevel logLevel, PushLogLevel alertLevel) {
  logLevel_ = logLevel;
  alertLevel_ = alertLevel;
  Log::Info("push: log level ", static_cast<int>(logLevel), ", alert level ", static_cast<int>(alertLevel));
}

void LocalPushService::Initialize(const std::string& appId) {
  appId_ = appId;
  Log::Info("push: initialised for app '", appId, "' (local notifications only)");
}

void LocalPushService::SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) {
  opened_ = std::move(handler);
}

void LocalPushService::SetLaunchUrlsInApp(bool inApp) { launchUrlsInApp_ = inApp; }

void LocalPushService::SetForegroundHandler(ForegroundHandler handler) { foreground_ = std::move(handler); }

void LocalPushService::PostLocalNotification(const PushNotification& notification) {
  stage_().Post(0, [this, notification] { Arrive(notification); });
}

void LocalPushService::Arrive(const PushNotification& notification) {
  if (engine_.AppPaused()) {
    waiting_.push_back(notification);
    return;
  }
  std::optional<PushNotification> shown = notification;
  // An empty result drops the notification; without a handler it shows unchanged.
  if (foreground_) shown = foreground_(notification);
  if (!shown) return;
  stage_().Toast(shown->title, shown->body, kToastSeconds);
}

void LocalPushService::OnAppPause(bool paused) {
  if (paused || waiting_.empty()) return;
  std::vector<PushNotification> back;
  // Emptied first, since a reposted one passes through Arrive again and goes back into waiting_ if
  // the app is paused once more by then.
  back.swap(waiting_);
  HouseAdStage& stage = stage_();
  for (PushNotification& n : back) stage.Post(0, [this, n = std::move(n)] { Arrive(n); });
}
