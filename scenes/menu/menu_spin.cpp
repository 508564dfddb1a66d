// The spin: a button beside the main panel, free once every six days, and the prize wheel it turns.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/audio_player.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "menu/cool_down_timer.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "menu/prize_wheel.h"
#include "run/button_hotkey.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using kit::Rgb;

namespace menu_parts {

namespace {
// Coins of each segment, clockwise from the top; the painted wheel has eight segments. Each is
// worth a few of a new player's runs.
constexpr int kPrizes[] = {12500, 30000, 17500, 60000, 15000, 25000, 40000, 100000};
constexpr int kNeedleDirections = 32;  // the painted needle's directions
constexpr float kWheelSize = 400;
constexpr Vec4 kPurple = Rgb(0.5f, 0.22f, 0.72f);

UiImage& Picture(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* picture) {
  auto& image = *kit::Panel(parent, name, {0.5f, 0.5f}, at, size, Rgb(1, 1, 1)).Get<UiImage>();
  image.picture = picture;
  image.raycastTarget = false;
  return image;
}
}  // namespace

void BuildSpin(Menu& m) {
  SceneObject& panel = *m.panels->menuPanel.Get();

  // [SECTION] the wheel's screen
  SceneObject& dialog = Dialog(*m.canvas, "SpinWheel", {620, 660});
  SceneObject& box = BoxOf(dialog);
  kit::Label(box, "Title", {0.5f, 1}, {0, -38}, {580, 50}, "LUCKY WHEEL", 38).color = kGold;
  auto& wheel = dialog.Add<PrizeWheel>();
  wheel.prizes.assign(std::begin(kPrizes), std::end(kPrizes));
  UiImage& disc = Picture(box, "Wheel", {0, 30}, {kWheelSize, kWheelSize}, "spin_wheel");
  SceneObject& face = disc.Owner();
  wheel.lit = Picture(face, "Lit", {0, 0}, {kWheelSize, kWheelSize}, "spin_lit_0");
  for (int i = 0; i < static_cast<int>(std::size(kPrizes)); ++i) wheel.litPictures.push_back("spin_lit_" + std::to_string(i));
  char name[24];
  for (int i = 0; i < kNeedleDirections; ++i) {
    std::snprintf(name, sizeof name, "spin_needle_%02d", i);
    wheel.needlePictures.emplace_back(name);
  }
  wheel.needle = Picture(face, "Needle", {0, 0}, {kWheelSize, kWheelSize}, "spin_needle_00");
  // The prizes over the needle, so that the one it points at stays readable.
  const float segment = 360.0f / static_cast<float>(std::size(kPrizes));
  for (int i = 0; i < static_cast<int>(std::size(kPrizes)); ++i) {
    const float a = (static_cast<float>(i) + 0.5f) * segment * 3.14159265f / 180;
    const float r = kWheelSize * 0.31f;
    std::snprintf(name, sizeof name, "Prize%d", i);
    kit::Label(face, name, {0.5f, 0.5f}, {r * std::sin(a), r * std::cos(a)}, {110, 34}, std::to_string(kPrizes[i]), 26);
  }
  wheel.result = kit::Label(box, "Result", {0.5f, 0}, {0, 125}, {580, 40}, "", 30);
  wheel.result->color = kGold;
  wheel.sound = m.sound;
  wheel.tickSound = &sounds::kSpinTick;
  wheel.winSound = &sounds::kSpinWin;
  wheel.game = m.game;
  wheel.dialog = dialog;
  UiButton& ok = Button(m, box, "Ok", {0.5f, 0}, {0, 44}, {220, 60}, "OK", kGreen);
  ok.onClick.Add(wheel, &PrizeWheel::Settle);  // closed early: the prize is already paid
  ok.onClick.Add(dialog, &SceneObject::SetActive, false);
  BackOnCancel(ok);
  Focus(dialog, ok);
  dialog.SetActive(false);
  if (m.quitKey) m.quitKey->blockedBy.emplace_back(dialog);

  // [SECTION] the spin button, beside the main panel (above the banner's strip, as DAILY)
  UiButton& spin = Button(m, panel, "Spin", {1, 0}, {400, kBesidePanelY}, {220, 64}, "", kPurple);
  kit::Portrait(spin, {0.5f, 0}, {0, -50}, {220, 64});  // in a row under the panel
  SceneObject& button = spin.Owner();
  Picture(button, "Icon", {-74, 0}, {52, 52}, "spin_wheel");
  kit::Label(button, "Caption", {0.5f, 0.5f}, {28, 10}, {150, 32}, "SPIN", 28);
  UiText& hours = kit::Label(button, "Timer", {0.5f, 0.5f}, {28, -17}, {150, 22}, "READY", 17);
  hours.color = Rgb(1, 1, 1, 0.8f);
  auto& timer = button.Add<CoolDownTimer>();
  timer.spin_BT = spin;
  timer.BT_Text = hours;
  wheel.timer = timer;
  spin.onClick.Add(wheel, &PrizeWheel::Spin);  // starts the timer and pays the prize in one commit
}

}  // namespace menu_parts
