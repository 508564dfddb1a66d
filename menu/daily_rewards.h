// DailyRewards — the menu's 30-slot reward calendar. Each new local calendar day, recognised from
// the time a web time service returns (asked once a minute while the calendar runs, never from
// the device clock), unlocks one more slot; the player claims an unlocked slot for coins, or on
// the second slot for the cheapest weapon not yet owned. A countdown label shows the time left to
// the next local midnight, or "Ready!!" while a claim waits.
//
// Saved keys: "Completed_days", "claimed_days", "Claimed0" … "Claimed29", "Utcdatetime" (decimal
// of the packed 64-bit date-time), "MStowait", "SavedCoins", and a weapon's ownership key.
// A claim, and a counted day, are each one commit of the store: all of it is kept, or none.
//
// A fetched time before the build's date or more than two days beyond the device's clock is a bad
// reply. A stored day more than two days beyond both the device's clock and a good reply (left by
// a bad reply of an older build) gives way to the reply's day, and no day is counted for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/date_time.h"
#include "core/event_hook.h"
#include "core/web_client.h"
#include "menu/utc_time_convertion.h"

class AnimatorRef;
class AudioPlayer;
class GameManager;
class SceneObject;
class UiText;

class DailyRewards : public Behaviour {
 public:
  static constexpr const char* kTimePath = "/api/timezone/etc/UTC/";  // appended to timeServer
  static constexpr int kSlots = 30;
  static constexpr float kFetchEverySeconds = 60;
  static constexpr float kPopupSeconds = 4;
  static constexpr int kRareItemSlot = 1;

  // [SECTION] scene values and state
  Ref<GameManager> gameManager;
  int reward = 0;                  // coins of the last claim (0 when it granted a weapon)
  DateTime urlDateTime;            // the time last fetched, local
  DateTime UTC_DateTime;           // the last counted reward day, local
  UTC_TimeConvertion uTC_TimeConvertion;
  float UTC_Timer = 0;             // frame time since the last fetch began
  int Total_days = 0;              // 30, set at creation
  int Completed_days = 0;          // index of the last unlocked slot, 0 … 29
  int ClaimedReward_days = 0;      // claims made minus one; −1 = none yet
  Ref<SceneObject> DailyReward_panel;
  std::vector<Ref<SceneObject>> Reward_Locks;        // one per slot
  std::vector<Ref<SceneObject>> Reward_Claim_BT;     // one per slot, each with a UiButton
  std::vector<Ref<SceneObject>> Reward_Claimed_IMG;  // one per slot
  Ref<UiText> timer_display;
  std::uint64_t LastOpenTime = 0;  // UTC clock in ticks when the countdown was set
  float MilisecondstoWait = 0;     // countdown length from LastOpenTime: to the next local midnight
  Ref<SceneObject> rewardPopup_panel;
  Ref<UiText> RewardPop_Text;
  Ref<SceneObject> Skull;          // coin picture of the popup
  Ref<SceneObject> Gun;            // rare-item picture of the popup
  Ref<AnimatorRef> anim;           // bool "play": a claim waits
  Ref<AudioPlayer> callAudio;      // claim sound
  // Base address of the web time service (scheme, host, port); empty: no request is ever sent.
  std::string timeServer;
  WebOptions timeRequest;          // its timeouts and body cap
  std::string grantedItem;         // ownership key the last claim unlocked; empty when it paid coins
  DateTime builtOn = BuildDate();  // a fetched time earlier than this cannot be true
  EventHook onClaimWaiting;        // each time a claim comes to wait (the first frame included)

  // [SECTION] steps and operations
  void OnCreate() override;
  void OnFrame() override;
  Routine GetUTCTime();            // one fetch of the time, then TimeCheck; a bad reply changes nothing
  void TimeCheck();                // counts a new day when the fetched local date is a later one
  void claim(int i);               // pays out slot i when it is unlocked and not claimed yet
  void RewardPop_close();          // hides the popup
  void timer();                    // the countdown label and the "play" parameter
  void SetTimer();                 // restarts the countdown towards the next local midnight
  void Nav_To_Store();             // hides the calendar panel
  bool Claimable(int slot) const;  // unlocked, and not claimed yet
  bool ClaimWaiting() const { return ClaimedReward_days < Completed_days; }
  float RemainingSeconds() const;  // of the countdown, never below 0
  // Coins slot pays (slot 1: none, it grants a weapon while one is left to grant).
  static int SlotCoins(int slot);
  static constexpr int kRareItemFallbackCoins = 500;  // what slots 0 and 2 pay beside it
  static DateTime BuildDate();     // the day this build was configured, 00:00 UTC
  BRX_NAMED_OPS(BRX_OP(DailyRewards, TimeCheck), BRX_OP(DailyRewards, claim), BRX_OP(DailyRewards, RewardPop_close),
                BRX_OP(DailyRewards, timer), BRX_OP(DailyRewards, SetTimer), BRX_OP(DailyRewards, Nav_To_Store))

 private:
  bool IsRewardReady() const;
  bool ReadStoredDay(DateTime& out) const;
  bool StoredDayBeyondBelief() const;  // more than two days beyond the device's clock and the fetched time
  void RefreshSlots();
  const char* CheapestUnownedWeapon(const char** name) const;

  std::vector<std::string> claimedKeys_;  // "Claimed0" …, made once so that frames build no keys
  long long shownSeconds_ = -1;           // what the label shows, to format it only on a change
  bool waitingTold_ = false;              // onClaimWaiting ran for the claim that waits now
  char label_[32] = {};
};
