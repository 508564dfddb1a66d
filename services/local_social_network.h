// LocalSocialNetwork — the social network on the desktop: a local profile, sharing by the
// clipboard, and a graph with no friends in it.
//
// Init completes a frame later. Logging in (once initialised) shows "Signed in as <GamerID>" for
// two seconds; the game-shown callback hears false while that card shows and true when it goes.
// ShareLink copies the title and the link to the clipboard and says so in a toast. GraphQuery
// answers a frame later: "/me/friends" with GET gives {"data": []}, anything else an error reply.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/social_network.h"

class Engine;
class HouseAdStage;

class LocalSocialNetwork : public SocialNetwork {
 public:
  static constexpr float kSignedInSeconds = 2;
  static constexpr float kToastSeconds = 3;

  LocalSocialNetwork(Engine& engine, std::function<HouseAdStage&()> stage);

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onGameShown) override;
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions) override;
  void LogOut() override;
  void ShareLink(const ShareLinkContent& content) override;
  void GraphQuery(const std::string& path, HttpMethod method, std::function<void(const std::string& rawReply)> reply) override;

  bool LoggedIn() const { return loggedIn_; }

 private:
  Engine& engine_;
  std::function<HouseAdStage&()> stage_;
  std::function<void(bool)> onGameShown_;
  bool initializing_ = false, initialized_ = false, loggedIn_ = false;
};
