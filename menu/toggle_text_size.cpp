/*
 * Loads the stored text size, steps it through the table of sizes, and stores and shows each new
 * one.
 */
#include "menu/toggle_text_size.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"

void ToggleTextSize::OnCreate() {
  percent = PlayerSettings::TextSize(GetEngine().Prefs());
  Show();
}

void ToggleTextSize::Step() {
  const auto& sizes = SavedKeys::kTextSizes;
  // The first size stands unless the loop finds a successor, so 150, the last, steps to 100.
  int next = sizes[0];
  for (std::size_t i = 0; i + 1 < std::size(sizes); ++i)
    if (sizes[i] == percent) next = sizes[i + 1];
  percent = next;
  GetEngine().Prefs().SetInt(SavedKeys::TextSize, percent);
  Show();
}

void ToggleTextSize::Show() {
  const char* text = percent == 150 ? "150 %" : percent == 125 ? "125 %" : "100 %";
  if (UiText* t = state.Get()) t->SetText(text);
}
