// CameraShake — shakes its camera for a moment (a ram, a burst, a crash) around the pose it rests
// in. A saved "ReducedShake" of 1 keeps only a small share of every shake.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class Engine;

class CameraShake : public Behaviour {
 public:
  float reducedShare = 0.15f;  // what is left of a shake while "ReducedShake" is 1
  float frequency = 19;        // jitters per second
  float maxRoll = 3;           // degrees of roll at amplitude 1

  // A shake of amplitude (world units) fading out over seconds; a weaker one than the shake still
  // running changes nothing. Reads "ReducedShake" here, once per shake.
  void Shake(float amplitude, float seconds);
  float Amplitude() const;  // of the shake now, after its fade; 0 when still
  // The shake of the main camera, when it has one.
  static void ShakeMain(Engine& engine, float amplitude, float seconds);

  void OnStart() override;
  void OnLateFrame() override;

 private:
  Vec3 restPosition_{0};
  Quat restRotation_{1, 0, 0, 0};
  float amplitude_ = 0;
  float duration_ = 0;
  float left_ = 0;
  float phase_ = 0;
  bool moved_ = false;  // the camera is off its rest pose
};
