// PlayerSettings — the player's settings as the run and the menus read them. The settings page's
// switches write them; only the values a switch writes count as on (any other stored value reads
// as the default).
#pragma once

class SavedPrefs;

class PlayerSettings {
 public:
  static bool ColourSafe(const SavedPrefs& prefs);    // "ColourBlindPalette" 1
  static bool FireToggles(const SavedPrefs& prefs);   // "FireToggle" 1: FIRE starts and stops firing
  static bool ReducedShake(const SavedPrefs& prefs);  // "ReducedShake" 1: shakes shrink, nothing flashes
  static bool AdvertsOn(const SavedPrefs& prefs);     // "AdvertsOn" not 0
  static bool SoundOn(const SavedPrefs& prefs);       // "soundSource" not 0
  static bool MusicOn(const SavedPrefs& prefs);       // "musicSource" not 0
  static int TextSize(const SavedPrefs& prefs);       // "TextSize": 100, 125 or 150 per cent
};
