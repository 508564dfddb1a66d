/*
 * Keeps the combat controls in step with the run: buttons follow their cool-down images, locks
 * follow distance, vehicle and weapon choice. The launcher's reload passes through its image,
 * which the gun fills by SetlauncherEquipButtonTimer and OnFrame reads to enable the button.
 * References that are not set are skipped.
 */
#include "combat/ui_manager.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"

#include <string>

void UImanager::OnCreate() {
  // The first instance registers itself; a later one takes itself off its object and leaves the
  // registered one in place.
  if (!uiInstance)
    uiInstance = this;
  else
    RemoveFromObject();
  defaultCar = Loadout::Vehicle(GetEngine().Prefs()) == 0;
}

void UImanager::OnFrame() {
  if (UiImage* reload = launcherCoolDownImg.Get())
    if (UiButton* equip = launcherEquipButton.Get()) {
      // The reload timer can step slightly past 0, so the test also accepts values below it.
      const bool ready = reload->FillAmount() <= 0;
      if (equip->interactable != ready) equip->interactable = ready;
    }
  if (UiImage* cooler = electricCooler.Get())
    if (UiButton* shock = electricCoolButton.Get()) shock->interactable = cooler->FillAmount() <= 0;
  if (const auto* c = Brixvale::BRXGameController::instance.Get()) {
    // A distance lock is only ever opened here, and only while visible: under a hidden parent it
    // waits until that parent shows.
    if (!c->defaultCar && c->highestDistanceTravlled >= c->launcherDistance)
      if (SceneObject* lock = missileLauncherLock.Get(); lock && lock->ActiveInHierarchy()) lock->SetActive(false);
    if (!c->defaultCar && c->highestDistanceTravlled >= c->climbingZombiesSpawnDistance)
      if (SceneObject* lock = electrifyLock.Get(); lock && lock->ActiveInHierarchy()) lock->SetActive(false);
    // Unlike the distance locks, this one is set both ways each frame, so it can close again.
    if (SceneObject* lock = shootLock.Get())
      lock->SetActive(c->defaultCar || GetEngine().Prefs().GetInt(SavedKeys::WeaponSelected) != 1);
    // The cast drops the fraction, so 250.9 reads 250 m. Distances from 0 up cannot meet the
    // reserved codes, which are negative.
    auto distance = [c](float d) { return c->defaultCar ? kArmedOnly : static_cast<int>(d); };
    if (SceneObject* lock = missileLauncherLock.Get(); lock && lock->ActiveSelf())
      SayUnlock(*lock, distance(c->launcherDistance), launcherSays_);
    if (SceneObject* lock = electrifyLock.Get(); lock && lock->ActiveSelf())
      SayUnlock(*lock, distance(c->climbingZombiesSpawnDistance), electrifySays_);
    if (SceneObject* lock = shootLock.Get(); lock && lock->ActiveSelf())
      SayUnlock(*lock, c->defaultCar ? kArmedOnly : kChooseWeapon, shootSays_);
    // Equality means the wrong state, gauges shown on the default car or hidden on another, so
    // SetActive runs only to correct it.
    if (SceneObject* gauges = gunGauges.Get(); gauges && gauges->ActiveSelf() == c->defaultCar)
      gauges->SetActive(!c->defaultCar);
  }
}

// Written only when what the lock says changes: the frame stays free of text work.
void UImanager::SayUnlock(SceneObject& lock, int why, int& shown) {
  if (why == shown) return;
  // Stored before the labels are looked up, so a lock without them is tried once per reason, not
  // every frame.
  shown = why;
  SceneObject* reason = lock.FindChild("Reason");
  SceneObject* figure = lock.FindChild("Figure");
  UiText* first = reason ? reason->Get<UiText>() : nullptr;
  UiText* second = figure ? figure->Get<UiText>() : nullptr;
  if (!first || !second) return;
  if (why == kArmedOnly) {
    first->SetText("ARMED");
    second->SetText("VEHICLES ONLY");
  } else if (why == kChooseWeapon) {
    first->SetText("CHOOSE A");
    second->SetText("WEAPON");
  } else {
    first->SetText("UNLOCKS AT");
    second->SetText(std::to_string(why) + " m");
  }
}

void UImanager::SetlauncherEquipButtonTimer(float fraction) {
  UiImage* image = launcherCoolDownImg.Get();
  SceneObject* panel = launcherPanel.Get();
  // While the panel shows, the image keeps its last fill, so a missile fired then shows its reload
  // only after the panel closes.
  if (image && !(panel && panel->ActiveInHierarchy())) image->SetFillAmount(fraction);
}

void UImanager::EnableAndDisabeLauncehPanel(bool shown) {
  if (SceneObject* p = launcherPanel.Get()) p->SetActive(shown);
}

void UImanager::NoAmmoPrompt() {
  // Can be called on each physics step while an empty gun's trigger is held; it only shows the
  // panel and never hides it.
  if (SceneObject* p = noAmmoPromptPanel.Get()) p->SetActive(true);
}

void UImanager::SetElectricCoolerTimer(float fraction) {
  if (UiImage* i = electricCooler.Get()) i->SetFillAmount(fraction);
}

void UImanager::EnableAndDisableLauncherButton(bool interactable) {
  // With a cool-down image set, this lasts only until the next OnFrame, where the fill decides.
  if (UiButton* b = launcherEquipButton.Get()) b->interactable = interactable;
}

void UImanager::EnableAndDisbleInputBlock(bool shown) {
  if (SceneObject* b = blockInput.Get()) b->SetActive(shown);
}

void UImanager::AlterShootButtons(bool shown) {
  if (SceneObject* p = shootPanel.Get()) p->SetActive(shown);
}
