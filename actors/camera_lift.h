// CameraLift — while zombies ride on the vehicle, the camera swings up and over it (a turn of its
// mount about the vehicle) so that the climbers on the roof do not hide the road ahead.
#pragma once

#include "core/behaviour.h"

class CameraLift : public Behaviour {
 public:
  float angle = 12;     // degrees the mount turns at full lift
  float rate = 1.5f;    // share of the full lift per second

  float Lift() const { return lift_; }  // 0 … 1
  void OnFrame() override;

 private:
  float lift_ = 0;
};
