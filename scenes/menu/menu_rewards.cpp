// The daily-reward calendar of the start menu: the DAILY button beside the main panel, the dialog
// with its 30 slots (lock, claim control, claimed mark), the countdown, and the popup a claim shows.
#include <string>

#include "core/animator_ref.h"
#include "core/audio_player.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_press_guard.h"
#include "menu/daily_rewards.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "run/button_hotkey.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using kit::Rgb;

namespace menu_parts {

namespace {

constexpr int kColumns = 6;
constexpr Vec2 kCard{160, 88};
constexpr Vec2 kPitch{172, 98};
constexpr float kFirstRowY = -150;
// Upright: five columns and six rows of narrower cards in a taller box.
constexpr int kPortraitColumns = 5;
constexpr Vec2 kPortraitCard{128, 88};
constexpr Vec2 kPortraitPitch{136, 98};
constexpr Vec2 kBox{1080, 680}, kPortraitBox{700, 880};

UiImage& Picture(SceneObject& parent, const char* name, const char* picture, Vec2 anchor, Vec2 at, float size) {
  auto& image = *kit::Panel(parent, name, anchor, at, {size, size}, Rgb(1, 1, 1)).Get<UiImage>();
  image.picture = picture;
  image.raycastTarget = false;
  return image;
}

Vec2 SlotAt(int n, int columns, Vec2 pitch) {
  const int column = n % columns, row = n / columns;
  return {(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * pitch.x,
          kFirstRowY - static_cast<float>(row) * pitch.y};
}

// One slot: the card is its claim control; the lock and the claimed mark lie over it.
void Slot(Menu& m, DailyRewards& rewards, SceneObject& box, int n) {
  UiButton& card = Button(m, box, ("Slot" + std::to_string(n)).c_str(), {0.5f, 1}, SlotAt(n, kColumns, kPitch), kCard, "",
                          Rgb(0.22f, 0.24f, 0.3f));
  kit::Portrait(card, {0.5f, 1}, SlotAt(n, kPortraitColumns, kPortraitPitch), kPortraitCard);
  card.onClick.Add(rewards, &DailyRewards::claim, n);
  SceneObject& o = card.Owner();
  UiText& day = kit::Label(o, "Day", {0.5f, 1}, {0, -14}, {150, 22}, "DAY " + std::to_string(n + 1), 17);
  day.color = Rgb(1, 1, 1, 0.7f);
  kit::Portrait(day, {0.5f, 1}, {0, -14}, {118, 22});
  const bool item = n == DailyRewards::kRareItemSlot;
  kit::Portrait(Picture(o, "Icon", item ? "rare_item" : "coin", {0, 0.5f}, {30, -6}, 34), {0, 0.5f}, {22, -6}, {30, 30});
  UiText& amount = kit::Label(o, "Reward", {0.5f, 0.5f}, {18, -6}, {110, 30},
                              item ? "WEAPON" : std::to_string(DailyRewards::SlotCoins(n)), item ? 18 : 22);
  amount.color = kGold;
  amount.overflow = UiText::Overflow::Shrink;  // grown by the text size, within its card
  kit::Portrait(amount, {0.5f, 0.5f}, {20, -6}, {82, 30});
  // Dimmed with the padlock in its corner, so the day's reward still reads through it.
  SceneObject& lock = kit::FullPanel(o, "Lock", Rgb(0.03f, 0.03f, 0.05f, 0.7f));
  Picture(lock, "Padlock", "lock", {1, 1}, {-17, -17}, 24);
  SceneObject& mark = kit::FullPanel(o, "Claimed", Rgb(0.1f, 0.35f, 0.16f, 0.97f));
  kit::Portrait(Picture(mark, "Check", "check", {0.5f, 0.5f}, {-36, -6}, 30), {0.5f, 0.5f}, {-42, -6}, {26, 26});
  UiText& claimed = kit::Label(mark, "Caption", {0.5f, 0.5f}, {16, -6}, {100, 28}, "CLAIMED", 17);
  claimed.overflow = UiText::Overflow::Shrink;
  kit::Portrait(claimed, {0.5f, 0.5f}, {16, -6}, {86, 28});
  rewards.Reward_Claim_BT.emplace_back(o);
  rewards.Reward_Locks.emplace_back(lock);
  rewards.Reward_Claimed_IMG.emplace_back(mark);
}

// What a claim brought: coins or the weapon, closed by the calendar 4 seconds later.
void Popup(DailyRewards& rewards, SceneObject& box) {
  SceneObject& popup = kit::Panel(box, "RewardPopup", {0.5f, 0.5f}, {0, 0}, {560, 260}, Rgb(0.1f, 0.11f, 0.15f, 0.98f));
  kit::Label(popup, "Title", {0.5f, 1}, {0, -34}, {520, 40}, "REWARD CLAIMED", 30).color = kOrange;
  SceneObject& coin = Picture(popup, "Coin", "coin", {0.5f, 0.5f}, {0, 4}, 90).Owner();
  SceneObject& gun = Picture(popup, "RareItem", "rare_item", {0.5f, 0.5f}, {0, 4}, 110).Owner();
  UiText& text = kit::Label(popup, "Text", {0.5f, 0}, {0, 38}, {540, 40}, "", 26);
  text.overflow = UiText::Overflow::Shrink;
  rewards.rewardPopup_panel = popup;
  rewards.RewardPop_Text = text;
  rewards.Skull = coin;
  rewards.Gun = gun;
  popup.SetActive(false);
}

}  // namespace

void BuildDailyRewards(Menu& m) {
  SceneObject& controller = m.game->Owner();
  auto& rewards = controller.Add<DailyRewards>();
  rewards.gameManager = *m.game;
  rewards.timeServer = m.timeServer;
  rewards.timeRequest.connectTimeout = 5;
  rewards.timeRequest.readTimeout = 5;
  rewards.timeRequest.deadline = 15;
  rewards.timeRequest.maxBodyBytes = 16 * 1024;  // a time reply is a few hundred bytes
  auto& claimSound = controller.Add<AudioPlayer>();
  claimSound.clip = &sounds::kDailyReward;
  rewards.callAudio = claimSound;

  SceneObject& dialog = Dialog(*m.canvas, "DailyRewards", kBox, kPortraitBox);
  SceneObject& box = BoxOf(dialog);
  UiText& title = kit::Label(box, "Title", {0.5f, 1}, {0, -40}, {700, 50}, "DAILY REWARDS", 36);
  title.color = kOrange;
  kit::Portrait(title, {0.5f, 1}, {0, -40}, {660, 50});
  kit::Label(box, "NextCaption", {0.5f, 1}, {-112, -88}, {200, 30}, "NEXT REWARD", 20, UiText::Align::Right).color =
      Rgb(1, 1, 1, 0.6f);
  UiText& countdown = kit::Label(box, "Timer", {0.5f, 1}, {100, -88}, {200, 34}, "", 28, UiText::Align::Left);
  countdown.color = kGold;
  rewards.timer_display = countdown;
  for (int n = 0; n < DailyRewards::kSlots; ++n) Slot(m, rewards, box, n);
  UiButton& back = Button(m, box, "Back", {0.5f, 0}, {0, 40}, {200, 54}, "BACK", kGrey);
  back.onClick.Add(rewards, &DailyRewards::Nav_To_Store);
  BackOnCancel(back);
  Popup(rewards, box);
  Focus(dialog, back);
  dialog.Add<UiPressGuard>();  // its claims pay: the tap that opened it does not claim too
  rewards.DailyReward_panel = dialog;

  // The way in, beside the main panel; its caption pulses ("play") while a claim waits.
  SceneObject* panel = m.panels->menuPanel.Get();
  UiButton& open = Button(m, panel ? *panel : *m.canvas, "Daily", {1, 0}, {160, kBesidePanelY}, {220, 64}, "DAILY", kGold);
  kit::Portrait(open, {0.5f, 0}, {-kBesidePitch, -50}, {220, 64});  // in a row under the panel
  open.onClick.Add(dialog, &SceneObject::SetActive, true);
  if (SceneObject* caption = open.Owner().FindChild("Caption")) rewards.anim = caption->Add<AnimatorRef>();
  if (m.quitKey) m.quitKey->blockedBy.emplace_back(dialog);
  dialog.SetActive(false);  // DailyRewards hides it at creation too; hidden while the scene builds
}

}  // namespace menu_parts
