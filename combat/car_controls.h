// CarControls — a self-contained driving controller (the test yard's free-drive car): steering and
// drive axes from the keyboard or the on-screen controls, moves and turns its object, spins its
// wheels with the drive.
#pragma once

#include <vector>

#include "core/behaviour.h"

class AnimatorRef;
class SceneObject;

class CarControls : public Behaviour {
 public:
  float xAxis = 0;
  float yAxis = 0;
  float rotateSpeed = 5;
  Ref<SceneObject> vechicleMesh;
  float moveSpeed = 20;
  std::vector<Ref<SceneObject>> wheelArray;
  bool pressed = false;
  bool pcInput = false;
  Ref<AnimatorRef> anim;
  float direction = 1;
  float maxWheelRotateSpeed = 50;
  float currentRotateSpeed = 0;

  void OnFrame() override;
  void StartPressingWheel() { pressed = true; }
  void StopPressingWheel() { pressed = false; }
  void AddSpeedGear() { moveSpeed += 20; }
  void RotateVechicle();
  void Move();
  BRX_NAMED_OPS(BRX_OP(CarControls, StartPressingWheel), BRX_OP(CarControls, StopPressingWheel),
                BRX_OP(CarControls, AddSpeedGear))
};
