/*
 * Lights one target at a time, with its whole object tree, and clears it when time runs out, the
 * target changes or the component is disabled.
 */
#include "combat/hit_flash.h"

#include "core/engine.h"
#include "core/mesh_renderer.h"
#include "core/scene_object.h"
#include "progress/player_settings.h"
#include "run/camera_shake.h"

void HitFlash::Flash(SceneObject& target) {
  if (PlayerSettings::ReducedShake(GetEngine().Prefs())) return;
  if (target_.Get() != &target) End();
  target_ = &target;
  // Another hit on the same target restarts the time instead of adding to it.
  left_ = seconds;
  SetFlash(target, strength);
}

void HitFlash::OnFrame() {
  if (left_ <= 0) return;
  left_ -= Time().deltaTime;
  if (left_ <= 0) End();
}

// A pooled target must not keep its flash into its next life.
void HitFlash::End() {
  if (SceneObject* t = target_.Get()) SetFlash(*t, 0);
  target_.Reset();
  left_ = 0;
}

void HitFlash::SetFlash(SceneObject& o, float amount) {
  if (MeshRenderer* r = o.Get<MeshRenderer>()) r->flash = amount;
  for (int i = 0; i < o.ChildCount(); ++i) SetFlash(*o.Child(i), amount);
}
