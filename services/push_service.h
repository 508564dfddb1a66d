// PushService — the client of the push-notification service. The game may also post a local
// notification; one arriving while the game is in the foreground goes to the foreground handler,
// which returns what to display (none suppresses it).
#pragma once

#include <functional>
#include <optional>
#include <string>

struct PushNotification {
  std::string title, body;
  std::string launchUrl;  // opened inside the app when that is switched on
};
enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };

class PushService {
 public:
  using ForegroundHandler = std::function<std::optional<PushNotification>(const PushNotification&)>;

  virtual ~PushService() = default;
  virtual void SetLogLevel(PushLogLevel logLevel, PushLogLevel alertLevel) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) = 0;
  virtual void SetLaunchUrlsInApp(bool inApp) = 0;
  virtual void SetForegroundHandler(ForegroundHandler handler) = 0;
  virtual void PostLocalNotification(const PushNotification& notification) = 0;
};
