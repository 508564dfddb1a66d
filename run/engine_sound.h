// EngineSound — a vehicle's engine, on a looping source of its own (on its object, a child of the
// vehicle's): the note rises with the speed the vehicle really makes, so it idles while the vehicle
// stands, and it labours into a turn, a little deeper and louder. Each vehicle has its own clip.
// The source is silenced like any other: by the SOUND switch, and (with AddAudioSource on the same
// object) while the run is paused or over.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class AudioPlayer;
struct AudioClip;

namespace Brixvale {

class BRXPlayer;

class EngineSound : public Behaviour {
 public:
  Ref<BRXPlayer> vehicle;
  const AudioClip* clip = nullptr;
  float idlePitch = 0.6f;     // standing
  float cruisePitch = 1.0f;   // at the vehicle's own speed as tuned; faster, higher still
  float maxPitch = 1.8f;
  float idleVolume = 0.3f;
  float cruiseVolume = 0.55f;
  float steerPitch = -0.06f;  // at full lock
  float steerVolume = 0.2f;
  float response = 5;         // per second: how quickly the engine follows the road

  float Revs() const { return revs_; }    // speed ÷ the tuned speed, eased
  float Steer() const { return steer_; }  // 0 straight … 1 at full lock, eased

  void OnCreate() override;
  void OnStart() override { Run(); }
  void OnEnable() override { Run(); }
  void OnFrame() override;

 private:
  void Run();  // from standing, the engine running
  void Follow();
  Ref<AudioPlayer> source_;
  Vec3 last_{0};
  bool placed_ = false;
  float cruise_ = 0;  // the vehicle's tuned speed, taken when it first drives
  float revs_ = 0, steer_ = 0;
};

}  // namespace Brixvale
