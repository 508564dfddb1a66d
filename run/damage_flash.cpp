/*
 * Watches the player's health from frame to frame and turns a large enough drop into an alpha on
 * the edge images, which then fades linearly to 0.
 */
#include "run/damage_flash.h"

#include "core/engine.h"
#include "core/ui_image.h"
#include "progress/player_settings.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/camera_shake.h"

namespace Brixvale {

void DamageFlash::OnStart() { Show(0); }

void DamageFlash::Flash(float strength) {
  if (PlayerSettings::ReducedShake(GetEngine().Prefs())) return;
  strength = Maths::Clamp01(strength);
  // Peaks are weighed against the faded alpha: with maxAlpha 0.5, a full flash half gone stands at
  // 0.25, so a new one of strength 0.6 (0.3) replaces it.
  if (left_ > 0 && Alpha() > maxAlpha * strength) return;  // a stronger flash is still on
  strength_ = strength;
  left_ = seconds;
}

float DamageFlash::Alpha() const { return left_ > 0 ? maxAlpha * strength_ * (left_ / seconds) : 0; }

void DamageFlash::OnFrame() {
  const BRXGameController* c = BRXGameController::instance.Get();
  if (const BRXPlayer* player = c ? c->GetPlayer() : nullptr) {
    const float loss = lastHealth_ - player->health;
    // A loss of 2 gives about 0.4, 25 gives 1, and Flash clamps anything above.
    if (lastHealth_ >= 0 && loss >= minDamage) Flash(0.35f + 0.65f * loss / fullDamage);
    lastHealth_ = player->health;
  }
  if (left_ <= 0) return;
  left_ -= Time().deltaTime;
  // Also runs on the frame left_ passes zero, where Alpha() is 0 and clears the edges.
  Show(Alpha());
}

void DamageFlash::Show(float alpha) {
  for (const auto& e : edges)
    if (UiImage* image = e.Get()) image->color.a = alpha;
}

}  // namespace Brixvale
