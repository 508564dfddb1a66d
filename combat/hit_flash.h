// HitFlash — the gun's hits flash their target white for a moment. None while "ReducedShake" is 1.
#pragma once

#include "core/behaviour.h"

class SceneObject;

class HitFlash : public Behaviour {
 public:
  float seconds = 0.09f;
  float strength = 0.85f;  // 0 … 1 toward white

  void Flash(SceneObject& target);  // ends the flash still running on another target
  bool Flashing() const { return left_ > 0; }

  void OnFrame() override;
  void OnDisable() override { End(); }

 private:
  void End();
  static void SetFlash(SceneObject& o, float amount);  // on every shape of o's tree

  Ref<SceneObject> target_;
  float left_ = 0;
};
