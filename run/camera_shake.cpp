/*
 * Turns a kick into a decaying offset of the camera's local pose. Shake sets strength and time,
 * and OnLateFrame draws each frame from the rest pose captured in OnStart, so offsets never add
 * up.
 */
#include "run/camera_shake.h"

#include <cmath>

#include "core/camera.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/player_settings.h"


void CameraShake::ShakeMain(Engine& engine, float amplitude, float seconds) {
  if (Camera* camera = engine.MainCamera())
    if (CameraShake* shake = camera->Owner().Get<CameraShake>()) shake->Shake(amplitude, seconds);
}

void CameraShake::Shake(float amplitude, float seconds) {
  if (!(amplitude > 0) || !(seconds > 0)) return;
  if (PlayerSettings::ReducedShake(GetEngine().Prefs())) amplitude *= reducedShare;
  // Compared with the faded strength, not the starting one: halfway through a shake of 1 only 0.25
  // is left, so a new 0.3 takes over.
  if (amplitude < Amplitude()) return;
  amplitude_ = amplitude;
  duration_ = seconds;
  left_ = seconds;
}

float CameraShake::Amplitude() const {
  if (left_ <= 0 || duration_ <= 0) return 0;
  const float share = left_ / duration_;
  return amplitude_ * share * share;
}

void CameraShake::OnStart() {
  restPosition_ = Owner().LocalPosition();
  restRotation_ = Owner().LocalRotation();
}

void CameraShake::OnLateFrame() {
  // The last shaken frame can leave the camera off its rest pose; moved_ makes the next one put it
  // back, once.
  if (left_ <= 0) {
    if (moved_) {
      Owner().SetLocalPosition(restPosition_);
      Owner().SetLocalRotation(restRotation_);
      moved_ = false;
    }
    return;
  }
  const float dt = Time().deltaTime;
  // Read before left_ drops, so the first frame shows the full amplitude.
  const float a = Amplitude();
  left_ -= dt;
  phase_ += dt * frequency * 6.2831853f;
  // Two sines that never line up read as a jolt rather than a wobble.
  const Vec3 offset{std::sin(phase_) * a, std::sin(phase_ * 1.37f + 1.1f) * a * 0.8f, 0};
  Owner().SetLocalPosition(restPosition_ + offset);
  Owner().SetLocalRotation(restRotation_ * Maths::Euler(0, 0, std::sin(phase_ * 0.73f) * maxRoll * a));
  moved_ = true;
}
