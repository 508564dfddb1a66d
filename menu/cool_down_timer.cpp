#include "menu/cool_down_timer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "progress/saved_keys.h"

namespace {

void SetInteractable(const Ref<UiButton>& button, bool on) {
  if (UiButton* b = button.Get()) b->interactable = on;
}
}  // namespace

std::uint64_t CoolDownTimer::NowTicks() const {
  return static_cast<std::uint64_t>(GetEngine().GetClock().Now().Ticks());
}

float CoolDownTimer::RemainingSeconds() const {
  // Unsigned on purpose: a clock set back before the stored time gives a huge elapsed time, so
  // the spin is ready at once instead of waiting for the clock to catch up.
  const std::uint64_t elapsedMs = (NowTicks() - lastspintime) / 10000;
  return (MStoWait - static_cast<float>(elapsedMs)) / 1000;
}

bool CoolDownTimer::IsSpinReady() {
  if (RemainingSeconds() >= 0) return false;
  if (UiText* t = BT_Text.Get()) t->SetText("00h");
  return true;
}

bool CoolDownTimer::Ready() const {
  const UiButton* b = spin_BT.Get();
  return b && b->interactable;
}

void CoolDownTimer::OnStart() {
  const std::string_view stored = GetEngine().Prefs().ViewString(SavedKeys::LastSpinTime);
  if (stored.empty()) return;  // no spin yet: ready
  std::uint64_t ticks = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), ticks);
  if (error != std::errc() || end != stored.data() + stored.size()) {
    Log::Error("LastSpinTime '", stored, "' is not a tick count: the spin counts as ready");
    return;
  }
  lastspintime = ticks;
  if (!IsSpinReady()) SetInteractable(spin_BT, false);
}

void CoolDownTimer::OnFrame() {
  const UiButton* b = spin_BT.Get();
  if (!b || b->interactable) return;
  if (IsSpinReady()) {
    SetInteractable(spin_BT, true);
    return;
  }
  const float r = RemainingSeconds();
  const long long whole = static_cast<long long>(std::min(r, 1e15f));  // a scene length past any clock
  const int n = std::snprintf(label_, sizeof label_, "%lldh", whole / 3600);
  if (UiText* t = BT_Text.Get(); t && n > 0) {
    const std::string_view hours(label_, static_cast<std::size_t>(n));
    if (t->text != hours) t->SetText(hours);  // the buffer is reused: no allocation per frame
  }
}

void CoolDownTimer::Start_Timer() {
  lastspintime = NowTicks();
  char text[24];
  const auto [end, error] = std::to_chars(text, text + sizeof text, lastspintime);
  (void)error;  // 20 digits at most always fit
  GetEngine().Prefs().SetString(SavedKeys::LastSpinTime, std::string_view(text, static_cast<std::size_t>(end - text)));
  SetInteractable(spin_BT, false);
}

void CoolDownTimer::UndoStart(std::uint64_t previous, bool wasReady) {
  lastspintime = previous;
  SetInteractable(spin_BT, wasReady);
}
