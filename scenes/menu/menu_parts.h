// The pieces the start menu is built from (scenes/menu_scene.cpp puts them together).
#pragma once

#include <string>

#include "core/maths.h"
#include "core/ref.h"
#include "services/outside_services.h"

class AudioPlayer;
class BestRunsPage;
class GameManager;
class MenuManager;
class Scene;
class SceneObject;
class UiButton;
namespace Brixvale {
class ButtonHotkey;
}

namespace menu_parts {

// What every piece wires into.
struct Menu {
  Scene* scene = nullptr;
  GameManager* game = nullptr;
  MenuManager* panels = nullptr;
  AudioPlayer* sound = nullptr;   // the "Sound" source: clicks and purchases
  SceneObject* canvas = nullptr;  // the menu's own canvas
  Brixvale::ButtonHotkey* quitKey = nullptr;  // Escape on the main panel: dialogs on top block it
  std::string timeServer;  // the calendar's web time service; empty: it sends no request
  OutsideServices services;  // the clients the advert behaviours use
  bool appStart = false;     // reached at the app's start (from the boot scene), not after a run
  BestRunsPage* bestRuns = nullptr;  // the best-runs page, whose watchBest plays the best run
};

// [SECTION] style
inline constexpr Vec4 kPanel{0.06f, 0.07f, 0.09f, 0.9f};
inline constexpr Vec4 kPage{0.06f, 0.07f, 0.09f, 1};  // a dialog's box: nothing beneath reads through it
inline constexpr Vec4 kCard{1, 1, 1, 0.06f};
inline constexpr Vec4 kOrange{0.95f, 0.45f, 0.15f, 1};
inline constexpr Vec4 kGreen{0.18f, 0.6f, 0.28f, 1};
inline constexpr Vec4 kBlue{0.2f, 0.4f, 0.75f, 1};
inline constexpr Vec4 kGrey{0.32f, 0.33f, 0.37f, 1};
inline constexpr Vec4 kGold{0.85f, 0.65f, 0.15f, 1};
inline constexpr Vec4 kRed{0.75f, 0.2f, 0.18f, 1};
// Height of the DAILY and SPIN controls over the main panel's bottom edge: their lower edge stays
// clear of a standard banner along the bottom of the screen.
inline constexpr float kBesidePanelY = 50;
inline constexpr float kBesidePitch = 232;  // upright: their row's spacing under the main panel
// Upright, every panel and page is laid out within this room (canvas units): a 3 : 4 window
// less a banner's strip, at the scale of the short side.
inline constexpr Vec2 kPortraitRoom{720, 900};
// Upright, the main and garage panels stand this far above the bottom edge: the stage above them,
// DAILY, SPIN and BEST RUNS in a row below the main panel.
inline constexpr float kPortraitPanelY = 380;
// The settings box's two columns: the switches, and the buttons to the pages of more settings.
inline constexpr float kSettingsSwitchesX = -210;
inline constexpr float kSettingsPagesX = 210;
inline constexpr float kSettingsPortraitX = 172;

// A button that clicks through the "Sound" source.
UiButton& Button(Menu& m, SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, const char* caption,
                 Vec4 color);
// Escape (or the pad's B) presses it too: the way back out of a panel.
void BackOnCancel(UiButton& button);
// A dimmed full-screen overlay holding a centred, opaque box ("Box"): the panels that sit on top of
// the menu. It holds the keys while it shows: the menu behind it cannot be reached by them. A page
// reached from a dialog's box takes the box's place in its overlay, so one page shows at a time.
SceneObject& Dialog(SceneObject& canvas, const char* name, Vec2 size);
SceneObject& Dialog(SceneObject& canvas, const char* name, Vec2 size, Vec2 portraitSize);
SceneObject& BoxOf(SceneObject& dialog);
// The control that has the keys' focus when panel opens.
void Focus(SceneObject& panel, UiButton& first);
void Focus(SceneObject& panel, SceneObject& first);  // a text field, say

// [SECTION] pieces
// The settings' CONTROLS control (in settingsBox) and the page of controls it opens over them.
void ControlsButton(Menu& m, SceneObject& settings, SceneObject& settingsBox);
void BuildFirstStart(Menu& m);
// The backup page ("Back up progress", "Restore") and the settings button that opens it, in the
// settings overlay.
void BackupPage(Menu& m, SceneObject& settings);
void BuildMainPanel(Menu& m);
void BuildGarages(Menu& m);
void BuildSpin(Menu& m);  // the spin button beside the main panel and its prize wheel
void BuildDailyRewards(Menu& m);  // after BuildMainPanel: its button sits by the main panel
void BuildBestRuns(Menu& m);      // after BuildMainPanel: its button sits by the main panel
// The adverts (placements, the app-open advert, the banner, interstitial hooks on the garages'
// way out) and the daily reward's notification: after the garages and the calendar.
void BuildServices(Menu& m);

}  // namespace menu_parts
