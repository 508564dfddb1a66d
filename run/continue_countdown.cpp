/*
 * Holds the run on enable, counts down in unscaled time, then restores the vehicle and releases
 * the run. OnFrame redraws and ticks only when the whole number changes, and calls Resume at zero.
 * Resume switches the panel off, so the next enable starts a full countdown.
 */
#include "run/continue_countdown.h"

#include <cmath>

#include "core/scene_object.h"
#include "core/ui_text.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace Brixvale {

void ContinueCountdown::OnEnable() {
  remaining = seconds;
  // No countdown number equals -1, so the first counted frame draws the label and ticks.
  shown_ = -1;
  if (BRXGameController* c = BRXGameController::instance.Get()) {
    c->HoldRun();
    c->RedrawVitals();  // the revive refilled them
  }
}

void ContinueCountdown::OnFrame() {
  const BRXGameController* c = BRXGameController::instance.Get();
  if (c && c->isPaused) return;  // the pause screen stops the countdown too
  remaining -= Time().unscaledDeltaTime;  // the run is held meanwhile
  // Rounded up, so 2.4 seconds left reads 3, and 0 appears only when the time is up.
  const int whole = static_cast<int>(std::ceil(std::max(0.0f, remaining)));
  if (whole != shown_) {
    shown_ = whole;
    if (UiText* t = label.Get()) t->SetNumber(whole);
    // Zero has no tick, since Resume plays goSound in that same frame.
    if (whole > 0) Play(tickSound);
  }
  if (remaining <= 0) Resume();
}

void ContinueCountdown::Play(const AudioClip* clip) {
  if (BRXGameController* c = BRXGameController::instance.Get()) c->PlayOnce(clip);
}

void ContinueCountdown::Resume() {
  Play(goSound);
  if (BRXGameController* c = BRXGameController::instance.Get()) {
    if (BRXPlayer* player = c->GetPlayer()) {
      SceneObject& vehicle = player->Owner();
      vehicle.SetEulerAngles({0, 0, 0});
      vehicle.SetActive(true);
    }
    c->SetZero();
    if (SceneObject* base = c->gameOverBasePanel.Get()) base->SetActive(true);  // ready for the next game over
    c->RedrawVitals();
    // Released last, once the vehicle is active and the gauges are redrawn.
    c->ReleaseRun();
  }
  Owner().SetActive(false);
}

}  // namespace Brixvale
