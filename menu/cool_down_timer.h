// CoolDownTimer — guards the menu's spin button: one spin per cool-down, measured on the local
// clock and kept across restarts under "LastSpinTime". While it runs, the button is disabled and
// its label shows the whole hours left ("27h"); once it is over the label reads "00h" and the
// button is enabled again.
#pragma once

#include <cstdint>

#include "core/behaviour.h"

class UiButton;
class UiText;

class CoolDownTimer : public Behaviour {
 public:
  float MStoWait = 518400000;  // milliseconds (six days)
  Ref<UiButton> spin_BT;
  Ref<UiText> BT_Text;
  std::uint64_t lastspintime = 0;  // local clock, 100-ns ticks, when the last spin started

  void OnStart() override;
  void OnFrame() override;
  // Starts the period: stores the time and disables the button. Inside an open SavedPrefs::Batch
  // the time is committed with the rest of the group.
  void Start_Timer();
  // Gives back a start that could not be stored: the earlier time, and the button as it was.
  void UndoStart(std::uint64_t previous, bool wasReady);
  bool Ready() const;  // the button can be pressed
  float RemainingSeconds() const;  // negative once the period is over

 private:
  bool IsSpinReady();  // sets the label to "00h" when the period is over
  std::uint64_t NowTicks() const;
  char label_[16] = {};
};
