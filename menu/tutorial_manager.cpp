/*
 * Shows the tutorial pages one at a time and hides the game menu meanwhile. OnStart reads whether
 * a tutorial is pending and closes it at once if not; OnFrame opens the screen when the run
 * controller sets callTutorialsUI; DeactivateTutorialObject brings the menu back and clears the
 * stored flag.
 */
#include "menu/tutorial_manager.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"

using Brixvale::BRXGameController;

namespace {
void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.Get()) s->SetActive(shown);
}
}  // namespace

void TutorialManager::OnStart() {
  for (const auto& page : arrayOfPanels) Show(page, false);
  const bool pending = GetEngine().Prefs().GetInt(SavedKeys::hasTuitorials, 0) == 1;
  if (BRXGameController* c = BRXGameController::instance.Get()) c->hasTutorials = pending;
  // Moving by 0 keeps the page but brings panelID into range and shows it.
  ChangeID(0);
  if (!pending) DeactivateTutorialObject();
}

void TutorialManager::ChangeID(int value) {
  const int count = static_cast<int>(arrayOfPanels.size());
  panelID += value;
  // Wraps to the opposite end whatever the overshoot: with 4 pages, 3 + 1 gives 0 and 0 - 1 gives
  // 3.
  if (panelID < 0)
    panelID = count - 1;
  else if (panelID > count - 1)
    panelID = 0;
  for (int i = 0; i < count; ++i) {
    Show(arrayOfPanels[static_cast<std::size_t>(i)], i == panelID);
    if (i == count - 1) Show(exitTutorials, true);
  }
}

void TutorialManager::StopClicking() {
  if (BRXGameController* c = BRXGameController::instance.Get()) c->SetSteeringBoolFalse();
}

void TutorialManager::ActivateTutorialsUI(bool value) { Show(wholeUI, value); }

void TutorialManager::DeactivateTutorialObject() {
  Show(gameMenu, true);
  if (BRXGameController* c = BRXGameController::instance.Get()) c->hasTutorials = false;
  GetEngine().Prefs().SetInt(SavedKeys::hasTuitorials, 0);
  Owner().SetActive(false);
}

void TutorialManager::OnFrame() {
  const SceneObject* screen = wholeUI.Get();
  const BRXGameController* c = BRXGameController::instance.Get();
  if (!screen || !c || !c->callTutorialsUI) return;
  if (!announced_) {
    announced_ = true;  // once, not every frame it shows
    Log::Info("call tutorial");
  }
  // Skipped once the screen is up, so the swap with the game menu is not repeated every frame.
  if (!screen->ActiveInHierarchy()) {
    Show(wholeUI, true);
    Show(gameMenu, false);
  }
}
