/*
 * Each reader turns one stored int into a setting when asked and caches nothing. The switches that
 * default to off need exactly 1, while those that default to on are turned off only by 0, so a
 * stored 2 leaves both kinds at their default.
 */
#include "progress/player_settings.h"

#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

bool PlayerSettings::ColourSafe(const SavedPrefs& prefs) { return prefs.GetInt(SavedKeys::ColourBlindPalette, 0) == 1; }
bool PlayerSettings::FireToggles(const SavedPrefs& prefs) { return prefs.GetInt(SavedKeys::FireToggle, 0) == 1; }
bool PlayerSettings::ReducedShake(const SavedPrefs& prefs) { return prefs.GetInt(SavedKeys::ReducedShake, 0) == 1; }
bool PlayerSettings::AdvertsOn(const SavedPrefs& prefs) { return prefs.GetInt(SavedKeys::AdvertsOn, 1) != 0; }
bool PlayerSettings::SoundOn(const SavedPrefs& prefs) { return prefs.GetInt(SavedKeys::soundSource, 1) != 0; }
bool PlayerSettings::MusicOn(const SavedPrefs& prefs) { return prefs.GetInt(SavedKeys::musicSource, 1) != 0; }

int PlayerSettings::TextSize(const SavedPrefs& prefs) {
  const int stored = prefs.GetInt(SavedKeys::TextSize, 100);
  // A stored 110 matches no listed size and reads as 100.
  for (int size : SavedKeys::kTextSizes)
    if (stored == size) return size;
  return 100;
}
