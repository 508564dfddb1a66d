/*
 * Stands in for a social network with a local name, the clipboard and fixed replies. Init must
 * have completed before a log in is accepted; the log in then reports through the callback Init
 * stored. Answers go through the stage's Post, and the lambdas that capture this need the object
 * alive when they run.
 */
#include "services/local_social_network.h"

#include "core/clipboard.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "progress/saved_keys.h"
#include "services/house_ad_stage.h"

LocalSocialNetwork::LocalSocialNetwork(Engine& engine, std::function<HouseAdStage&()> stage)
    : engine_(engine), stage_(std::move(stage)) {}

void LocalSocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) {
  // Replaced on a repeated Init too, so the latest callback hears the log ins, even if it is
  // empty.
  onGameShown_ = std::move(onGameShown);
  if (initialized_ || initializing_) {
    Log::Info("social: already initialised");
    if (onInitComplete) stage_().Post(0, std::move(onInitComplete));
    return;
  }
  // Set before posting, so a second Init made while this one waits takes the branch above.
  initializing_ = true;
  stage_().Post(0, [this, done = std::move(onInitComplete)] {
    initializing_ = false;
    initialized_ = true;
    Log::Info("social: initialised (local profile)");
    if (done) done();
  });
}

void LocalSocialNetwork::ActivateApp() { Log::Info("social: app activated"); }

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions) {
  if (!initialized_) {
    Log::Error("social: log in before the social network is initialised; ignored");
    return;
  }
  std::string asked;
  for (const std::string& p : permissions) asked += (asked.empty() ? "" : ", ") + p;
  Log::Info("social: log in with ", asked.empty() ? "no permissions" : asked);
  std::string name = engine_.Prefs().GetString(SavedKeys::GamerID);
  if (name.empty()) name = "Player";
  HouseAdStage& stage = stage_();
  loggedIn_ = true;
  // A card still up from an earlier log in goes first: its "shown" comes before this one's "hidden".
  stage.Notice("Signed in as " + name, kSignedInSeconds, [this] {
    if (onGameShown_) onGameShown_(true);
  });
  // The callback is looked up when this runs, not captured, so one replaced meanwhile gets the
  // call.
  stage.Post(0, [this] {
    if (onGameShown_) onGameShown_(false);
  });
}

void LocalSocialNetwork::LogOut() {
  loggedIn_ = false;
  Log::Info("social: logged out");
}

void LocalSocialNetwork::ShareLink(const ShareLinkContent& content) {
  // Without a title the link stands alone, with no leading space.
  const std::string text = content.contentTitle.empty() ? content.contentUrl : content.contentTitle + " " + content.contentUrl;
  engine_.GetClipboard().SetText(text);
  Log::Info("social: link shared to the clipboard");
  stage_().Toast("Link copied to the clipboard", text, kToastSeconds);
}

void LocalSocialNetwork::GraphQuery(const std::string& path, HttpMethod method, std::function<void(const std::string&)> reply) {
  if (!reply) return;
  // Decided now because path is only a reference; the posted lambda carries the bool instead.
  const bool friends = path == "/me/friends" && method == HttpMethod::Get;
  stage_().Post(0, [friends, reply = std::move(reply)] {
    reply(friends ? R"({"data": []})" : R"({"error": {"message": "unknown path"}})");
  });
}
