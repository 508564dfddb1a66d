/*
 * Reads the gun, the launcher panel and the buttons late in each frame and turns them into one
 * word per control, changing nothing but the labels.
 */
#include "combat/control_states.h"

#include "combat/car_mounted_gun.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

void ControlStates::Say(const Ref<UiText>& label, const char* state) {
  UiText* t = label.Get();
  if (t && t->text != state) t->SetText(state);
}

void ControlStates::OnLateFrame() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* p = c ? c->GetPlayer() : nullptr;
  // The order ranks the states: an overheated gun says OVERHEAT even when empty, and an empty one
  // says EMPTY even with the trigger held.
  if (const CarMountedGun* gun = CarMountedGun::Of(p))
    Say(fire, gun->reachedMaxHeat      ? "OVERHEAT"
              : gun->currentAmmo <= 0  ? "EMPTY"
              : gun->isShooting        ? "FIRING"
                                       : "READY");
  const SceneObject* panel = launcherPanel.Get();
  // An open panel outranks the button, so EQUIPPED also shows during a reload.
  if (const UiButton* b = launcherButton.Get())
    Say(launcher, panel && panel->ActiveSelf() ? "EQUIPPED" : b->interactable ? "READY" : "RELOAD");
  if (const UiButton* b = shockButton.Get()) Say(shock, b->interactable ? "READY" : "CHARGING");
}
