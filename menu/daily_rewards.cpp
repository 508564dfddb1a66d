/*
 * Unlocks calendar slots as fetched days go by, pays claims, and keeps the panel and countdown
 * label up to date. OnCreate loads the counts; OnFrame redraws and starts a fetch at intervals,
 * whose reply goes through GetUTCTime to TimeCheck, which counts the day. The countdown is display
 * only: when it reaches 0 nothing unlocks until TimeCheck has seen a later date. Both claim and
 * TimeCheck write the store in a batch first and change the counts in memory only after the commit
 * succeeded, so the two stay in step.
 */
#include "menu/daily_rewards.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/animator_ref.h"
#include "core/audio_player.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "menu/game_manager.h"
#include "menu/weapon_selection.h"
#include "progress/coin_bank.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"

namespace {
// SetActive is called only on a change, because RefreshSlots comes through here for the slots on
// every frame the panel is open.
void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.Get(); s && s->ActiveSelf() != shown) s->SetActive(shown);
}

}  // namespace

// A claim flag per slot, as the table of saved keys declares them.
static_assert(SavedKeys::Claimed.first == 0 && SavedKeys::Claimed.last + 1 == DailyRewards::kSlots &&
              SavedKeys::Completed_days.max == DailyRewards::kSlots && SavedKeys::claimed_days.max + 1 == DailyRewards::kSlots);

DateTime DailyRewards::BuildDate() {
#ifdef BRX_BUILD_DATE
  // The literals are joined at compile time, so the macro has to be a quoted date without a time.
  // A text that does not parse falls through to tick 0.
  if (const auto day = DateTime::ParseIso8601(BRX_BUILD_DATE "T00:00:00Z")) return *day;
#endif
  return DateTime(0, DateTimeKind::Utc);  // unknown: no time is too early
}

// The bounds are inclusive: slot 9 pays 500, slot 10 pays 1000, slot 26 pays 2000 and slot 29 pays
// 15000. The rare-item slot gives 0 here; claim works out its fallback itself.
int DailyRewards::SlotCoins(int slot) {
  if (slot < 0 || slot >= kSlots || slot == kRareItemSlot) return 0;
  if (slot <= 9) return 500;
  if (slot <= 19) return 1000;
  if (slot <= 26) return 2000;
  if (slot == 27) return 3000;
  if (slot == 28) return 4000;
  return 15000;
}

// [SECTION] creation and frames

void DailyRewards::OnCreate() {
  Show(DailyReward_panel, Completed_days != ClaimedReward_days);  // the scene's values: hidden
  // Total_days bounds the loops and checks that index claimedKeys_, so the two are filled
  // together, before any slot is looked at.
  Total_days = kSlots;
  claimedKeys_.clear();
  for (int n = 0; n < Total_days; ++n) claimedKeys_.push_back(SavedKeys::Claimed(n));
  const SavedPrefs& prefs = GetEngine().Prefs();
  // A missing key has to become −1, since 0 already means one claim made.
  ClaimedReward_days = prefs.HasKey(SavedKeys::claimed_days) ? prefs.GetInt(SavedKeys::claimed_days) : -1;
  Completed_days = prefs.GetInt(SavedKeys::Completed_days);
  // A store written by another build, or edited, may hold numbers outside the calendar.
  if (Completed_days < 0 || Completed_days >= Total_days || ClaimedReward_days < -1 ||
      ClaimedReward_days >= Total_days) {
    Log::Error("stored reward days out of range (", Completed_days, " unlocked, ", ClaimedReward_days,
               " claimed); kept inside the calendar");
    // For example, 35 unlocked becomes 29 and −4 claimed becomes −1. Only the fields are corrected
    // here; the stored numbers are not rewritten.
    Completed_days = std::clamp(Completed_days, 0, Total_days - 1);
    ClaimedReward_days = std::clamp(ClaimedReward_days, -1, Total_days - 1);
  }
  // A short list is logged and not fatal, because RefreshSlots checks each index against each
  // list's own size.
  for (const auto* slots : {&Reward_Locks, &Reward_Claim_BT, &Reward_Claimed_IMG})
    if (static_cast<int>(slots->size()) < Total_days)
      Log::Error("the reward calendar has ", slots->size(), " entries for ", Total_days, " slots");
  LastOpenTime = static_cast<std::uint64_t>(GetEngine().GetClock().UtcNow().Ticks());
  MilisecondstoWait = prefs.GetFloat(SavedKeys::MStowait, MilisecondstoWait);
  SetTimer();
}

void DailyRewards::OnFrame() {
  if (const SceneObject* panel = DailyReward_panel.Get(); panel && panel->ActiveSelf()) RefreshSlots();
  timer();
  UTC_Timer += Time().deltaTime;
  // With UTC_Timer starting at 0, the first request goes out after 60 seconds of frames, not at
  // once. The reset comes before the routine starts, so the next frame does not start another.
  if (UTC_Timer >= kFetchEverySeconds) {
    UTC_Timer = 0;
    StartRoutine(GetUTCTime());
  }
}

// Claim flags are read from the store each time, so a claim shows on the next refresh. With
// Completed_days at 2, slots 0 to 2 are open and the locks show on 3 to 29.
void DailyRewards::RefreshSlots() {
  const SavedPrefs& prefs = GetEngine().Prefs();
  for (int n = 0; n < Total_days; ++n) {
    const auto i = static_cast<std::size_t>(n);
    const bool claimed = prefs.GetInt(claimedKeys_[i]) == 1;
    if (i < Reward_Claim_BT.size())
      if (SceneObject* control = Reward_Claim_BT[i].Get())
        if (auto* button = control->Get<UiButton>()) button->interactable = n <= Completed_days && !claimed;
    if (i < Reward_Locks.size()) Show(Reward_Locks[i], n > Completed_days);
    if (i < Reward_Claimed_IMG.size()) Show(Reward_Claimed_IMG[i], claimed);
  }
}

// The range test comes first because the slot then indexes claimedKeys_; claim relies on it for
// numbers passed in from outside.
bool DailyRewards::Claimable(int slot) const {
  if (slot < 0 || slot >= Total_days || slot > Completed_days) return false;
  return GetEngine().Prefs().GetInt(claimedKeys_[static_cast<std::size_t>(slot)]) != 1;
}

// [SECTION] the web time

Routine DailyRewards::GetUTCTime() {
  if (timeServer.empty()) co_return;  // no service set: nothing is asked
  auto request = GetEngine().Web().Get(timeServer + kTimePath, timeRequest);
  co_await Until(request);
  if (!request->ok) co_return;  // the web client logged why
  UTC_TimeConvertion reply;
  const auto fetched = UTC_TimeConvertion::Read(request->body, reply);
  if (!fetched) co_return;
  // Each rejection returns before the assignments below, so a bad reply leaves the last good time
  // in place.
  if (!UTC_TimeConvertion::CouldBeNow(*fetched, GetEngine().GetClock().UtcNow(), builtOn)) co_return;
  uTC_TimeConvertion = std::move(reply);
  // TimeCheck compares calendar dates, and the date that counts is the one in the player's own
  // zone.
  urlDateTime = fetched->ToLocal(GetEngine().GetClock().Zone());
  TimeCheck();
}

bool DailyRewards::ReadStoredDay(DateTime& out) const {
  const std::string_view text = GetEngine().Prefs().ViewString(SavedKeys::Utcdatetime);
  std::int64_t packed = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), packed);
  // The whole text must be a number: "12x" stops before its end and is refused, and an empty text
  // gives a parse error.
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
  out = DateTime::FromBinary(packed, GetEngine().GetClock().Zone());
  return true;
}

void DailyRewards::TimeCheck() {
  SavedPrefs& prefs = GetEngine().Prefs();
  const TimeZone& zone = GetEngine().GetClock().Zone();
  // ReadStoredDay fills UTC_DateTime as it succeeds, so the empty branch has nothing left to do.
  if (prefs.HasKey(SavedKeys::Utcdatetime) && ReadStoredDay(UTC_DateTime)) {
    // the last counted day
  } else {
    if (prefs.HasKey(SavedKeys::Utcdatetime)) Log::Error("stored reward day '", prefs.ViewString(SavedKeys::Utcdatetime), "' is unreadable; the fetched day replaces it");
    // The first day ever fetched only becomes the starting point: the two times are now equal, so
    // the comparison further down returns and no slot is unlocked.
    UTC_DateTime = urlDateTime;
    SavedPrefs::Batch first(prefs);
    prefs.SetString(SavedKeys::Utcdatetime, std::to_string(UTC_DateTime.ToBinary(zone)));
    SetTimer();
  }
  if (StoredDayBeyondBelief()) {
    Log::Info("stored reward day ", UTC_DateTime.ToIso8601(), " lies days beyond the device's clock and the fetched ",
              urlDateTime.ToIso8601(), "; the fetched day replaces it, and no day is counted");
    prefs.SetString(SavedKeys::Utcdatetime, std::to_string(urlDateTime.ToBinary(zone)));
    UTC_DateTime = urlDateTime;
  }
  // A fetched time equal to or before the stored one counts nothing. A later one must also fall on
  // another date: from 08:00 to 23:00 on the same day nothing happens, but 00:01 the next day
  // counts.
  if (!(UTC_DateTime < urlDateTime)) return;
  if (UTC_DateTime.SameDate(urlDateTime)) return;

  // One day is counted however many passed. After all 30 slots were claimed, the calendar starts
  // over at slot 0; with unclaimed slots left at the end, they stay to be claimed.
  // Both counts are worked out from what is stored: one the game cannot read is left as it is.
  if (!prefs.IntToChange(SavedKeys::Completed_days) || !prefs.IntToChange(SavedKeys::claimed_days, -1)) return;
  // ClaimedReward_days is the number of claims minus one, so 29 means all 30 slots are claimed.
  const bool allClaimed = ClaimedReward_days >= Total_days - 1;
  // Normally 4 becomes 5, and 29 stays 29 while claims are left. On a restart the counts become 0
  // and −1, so slot 0 is open and waiting at once.
  const int completed = allClaimed ? 0 : std::min(Completed_days + 1, Total_days - 1);
  const int claimed = allClaimed ? -1 : ClaimedReward_days;
  {
    SavedPrefs::Batch day(prefs);
    prefs.SetInt(SavedKeys::Completed_days, completed);
    prefs.SetString(SavedKeys::Utcdatetime, std::to_string(urlDateTime.ToBinary(zone)));
    if (allClaimed) {
      prefs.SetInt(SavedKeys::claimed_days, claimed);
      // The flags are cleared in the same batch as the counts; otherwise the new round would open
      // slots still marked as claimed.
      for (const std::string& key : claimedKeys_) prefs.SetInt(key, 0);
    }
    // SetTimer overwrites both fields, so their old values are kept to be put back if the commit
    // fails.
    const float wait = MilisecondstoWait;
    const std::uint64_t openedAt = LastOpenTime;
    SetTimer();
    if (!day.Commit()) {
      MilisecondstoWait = wait;
      LastOpenTime = openedAt;
      Log::Error("the new reward day could not be stored; it is counted at a later fetch");
      return;
    }
  }
  Completed_days = completed;
  ClaimedReward_days = claimed;
  UTC_DateTime = urlDateTime;
  if (allClaimed) Log::Info("reward calendar starts over");
  Log::Info("in utc");
}

bool DailyRewards::StoredDayBeyondBelief() const {
  const std::int64_t ahead = UTC_TimeConvertion::kMostTicksAhead;
  const std::int64_t stored = UTC_DateTime.Ticks();  // local, as urlDateTime and Now() are
  // Both gaps must be too large. A stored day five days ahead of the fetched time but only one
  // ahead of the device's clock is kept.
  return stored - GetEngine().GetClock().Now().Ticks() > ahead && stored - urlDateTime.Ticks() > ahead;
}

// [SECTION] claims

const char* DailyRewards::CheapestUnownedWeapon(const char** name) const {
  // The strict comparison keeps the earlier row when prices are equal. The name is written only
  // when a weapon is found, so the caller must test the returned key first.
  const SavedPrefs& prefs = GetEngine().Prefs();
  const Loadout::Item* best = nullptr;
  for (const auto& row : Loadout::Weapons())
    if (prefs.GetInt(row.key) != 1 && (!best || row.price < best->price)) best = &row;
  if (!best) return nullptr;
  *name = best->name;
  return best->key;
}

void DailyRewards::claim(int i) {
  if (!Claimable(i)) {
    Log::Info("reward slot ", i, " is not claimable now; nothing paid");
    return;
  }
  SavedPrefs& prefs = GetEngine().Prefs();
  if (!prefs.IntToChange(SavedKeys::claimed_days, -1)) return;  // the count of claims is unreadable: logged, left
  GameManager* gm = gameManager.Get();
  const char* itemName = nullptr;
  // The item is set only for the rare slot while a weapon is left to grant; from here on, a null
  // item means the claim pays coins.
  const char* item = i == kRareItemSlot ? CheapestUnownedWeapon(&itemName) : nullptr;
  // Slot 1 with a weapon gives 0 coins, slot 1 with none left gives 500, and slot 12 gives 1000.
  const int coins = item ? 0 : i == kRareItemSlot ? kRareItemFallbackCoins : SlotCoins(i);
  // The reward first: the slot is marked only when the reward went in, and the batch lands both,
  // or neither, so a refused reward leaves the slot to be claimed again.
  bool paid = true, stored;
  {
    SavedPrefs::Batch group(prefs);
    if (item) {
      // Stored as the weapon garage stores a purchase, at no price.
      paid = gm ? gm->Purchase(0, item) : CoinBank(prefs).Spend(0, item);
    } else {
      paid = CoinBank(prefs).Add(coins).has_value();
    }
    if (paid) {
      prefs.SetInt(claimedKeys_[static_cast<std::size_t>(i)], 1);
      // The raised count is stored here, but the field itself follows only after the commit. The
      // first claim stores −1 + 1 = 0.
      prefs.SetInt(SavedKeys::claimed_days, ClaimedReward_days + 1);
    }
    stored = group.Commit();
  }
  if (gm) gm->CurrentCoins();  // the new balance, or the old one when the store refused
  if (!paid) {
    Log::Error("reward slot ", i, ": ", item ? item : "its coins", " could not be granted; nothing stored, it stays claimable");
    return;
  }
  if (!stored) {
    Log::Error("reward slot ", i, " could not be stored; nothing paid, it stays claimable");
    return;
  }
  ++ClaimedReward_days;
  reward = coins;
  grantedItem = item ? item : "";
  Show(rewardPopup_panel, true);
  if (UiText* text = RewardPop_Text.Get()) {
    if (item)
      text->SetText(std::string("Hey, you have Unlocked a rare Item: the ") + itemName);
    else
      text->SetNumber(reward);
  }
  Show(Skull, !item);
  Show(Gun, item != nullptr);
  // The popup is closed by name, so this text must match the operation listed in BRX_NAMED_OPS.
  Invoke("RewardPop_close", kPopupSeconds);
  if (AudioPlayer* sound = callAudio.Get()) sound->Play();
  Log::Info("reward slot ", i, " claimed: ", item ? item : "coins ", item ? "" : std::to_string(coins));
}

void DailyRewards::RewardPop_close() { Show(rewardPopup_panel, false); }
void DailyRewards::Nav_To_Store() { Show(DailyReward_panel, false); }

// [SECTION] the countdown

void DailyRewards::SetTimer() {
  const Clock& clock = GetEngine().GetClock();
  const DateTime now = clock.UtcNow();
  // The division below drops the time of day and the + 1 moves to the next day, so a start at
  // exactly midnight counts down a full day.
  const DateTime local = now.ToLocal(clock.Zone());
  // The next local midnight, as an instant: a day with a change of offset is as long as it is.
  const DateTime midnight =
      DateTime((local.Ticks() / DateTime::kTicksPerDay + 1) * DateTime::kTicksPerDay, DateTimeKind::Local)
          .ToUniversal(clock.Zone());
  LastOpenTime = static_cast<std::uint64_t>(now.Ticks());
  // At 22:30 local time, with no change of offset before midnight, this is 5400000 ms. A float
  // holds a whole day's 86400000 ms to within a few milliseconds, fine for a label in seconds.
  MilisecondstoWait = static_cast<float>((midnight.Ticks() - now.Ticks()) / DateTime::kTicksPerMillisecond);
  GetEngine().Prefs().SetFloat(SavedKeys::MStowait, MilisecondstoWait);
  Log::Info(IsRewardReady(), "hi");
}

float DailyRewards::RemainingSeconds() const {
  const std::int64_t now = GetEngine().GetClock().UtcNow().Ticks();
  // The cast to signed comes before the subtraction, so a clock set back gives a small negative
  // elapsed time and not a huge unsigned one.
  const double elapsed = static_cast<double>(now - static_cast<std::int64_t>(LastOpenTime)) / DateTime::kTicksPerSecond;
  const double left = static_cast<double>(MilisecondstoWait) / 1000.0 - elapsed;
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

bool DailyRewards::IsRewardReady() const { return RemainingSeconds() <= 0; }

void DailyRewards::timer() {
  const bool waiting = ClaimWaiting();
  if (UiText* label = timer_display.Get()) {
    if (waiting) {
      if (label->text != "Ready!!") label->SetText("Ready!!");
      // RemainingSeconds is never negative, so −1 matches no countdown value and forces the label
      // to be written again after "Ready!!".
      shownSeconds_ = -1;
    } else {
      const long long total = std::llround(RemainingSeconds());
      if (total != shownSeconds_ || label->text == "Ready!!") {
        shownSeconds_ = total;
        // 3725 seconds read "1h02m05s"; the hours are not padded.
        std::snprintf(label_, sizeof label_, "%lldh%02lldm%02llds", total / 3600, total / 60 % 60, total % 60);
        label->SetText(label_);
      }
    }
  }
  if (AnimatorRef* a = anim.Get()) a->SetBool("play", waiting);
  // The hook runs once per stretch of waiting: claiming one of several open slots does not run it
  // again, while catching up fully rearms it. The flag is set before the call, so a handler that
  // reaches timer again does not repeat it.
  if (waiting && !waitingTold_) {
    waitingTold_ = true;
    onClaimWaiting.Invoke();
  } else if (!waiting) {
    waitingTold_ = false;
  }
}
