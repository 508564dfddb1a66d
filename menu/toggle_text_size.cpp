/*
 * Steps a percentage through the kSizes list, storing each new value and showing it on a label;
 * unknown stored values read as 100.
 */
#include "menu/toggle_text_size.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"

int ToggleTextSize::Percent(const SavedPrefs& prefs) {
  const int stored = prefs.GetInt(kKey, 100);
  for (int size : kSizes)
    if (stored == size) return size;
  return 100;
}

void ToggleTextSize::OnCreate() {
  percent = Percent(GetEngine().Prefs());
  Show();
}

void ToggleTextSize::Step() {
  // Stands when percent is the last size, so 150 goes to 100 while 125 finds 150.
  int next = kSizes[0];
  for (std::size_t i = 0; i + 1 < std::size(kSizes); ++i)
    if (kSizes[i] == percent) next = kSizes[i + 1];
  percent = next;
  GetEngine().Prefs().SetInt(kKey, percent);
  Show();
}

void ToggleTextSize::Show() {
  const char* text = percent == 150 ? "150 %" : percent == 125 ? "125 %" : "100 %";
  if (UiText* t = state.Get()) t->SetText(text);
}
