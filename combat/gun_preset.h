// GunPreset — on each weapon model: copies the weapon's numbers into the vehicle's gun shortly
// after the run starts (not for the default vehicle).
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/object_template.h"

class ParticleEmitter;
class SceneObject;
struct AudioClip;

class GunPreset : public Behaviour {
 public:
  int ammoMax = 50;
  float firerate = 0.2f;
  Ref<SceneObject> fireport;
  const ObjectTemplate* projectileTemplate = nullptr;
  std::vector<Ref<ParticleEmitter>> muzzleFlash;
  float coolDownTimerMax = 10;
  const AudioClip* shootClip = nullptr;

  void OnStart() override;
  BRX_NAMED_OPS(BRX_OP(GunPreset, AddThisProperties))

 private:
  void AddThisProperties();
};
