// SocialNetwork — the client of the social network SDK: initialisation, login, link sharing and
// graph queries. Callbacks come on the main thread, a frame or more after the call.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ShareLinkContent {
  std::string contentUrl, contentTitle, contentDescription, photoUrl;
};
enum class HttpMethod { Get, Post, Delete };

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;
  virtual bool IsInitialized() const = 0;
  // onGameShown(false) while the SDK's own screens cover the game, (true) once they are gone.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onGameShown) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions) = 0;
  virtual void LogOut() = 0;
  virtual void ShareLink(const ShareLinkContent& content) = 0;
  virtual void GraphQuery(const std::string& path, HttpMethod method, std::function<void(const std::string& rawReply)> reply) = 0;
};
