/*
 * Reads the axes each frame, turns the object, then moves it along its new heading and spins the
 * wheels. The yAxis value gates turning and scales both the travel and the wheel spin.
 */
#include "combat/car_controls.h"

#include "core/animator_ref.h"
#include "core/input.h"
#include "core/scene_object.h"

void CarControls::OnFrame() {
  Input& in = GetInput();
  if (pcInput) {
    xAxis = in.GetAxis("Horizontal");
    yAxis = in.GetAxis("Vertical");
  } else {
    // The on-screen joystick reads as the "Horizontal" axis; the drive eases in and out.
    xAxis = in.GetAxis("Horizontal");
    // Closes a tenth of the gap per frame: 0, 0.1, 0.19 and so on while pressed.
    yAxis = yAxis + ((pressed ? 1.0f : 0.0f) - yAxis) * 0.1f;
  }
  RotateVechicle();
  Move();
  if (AnimatorRef* a = anim.Get()) a->SetFloat("xAxis", xAxis);
  if (in.GetKeyDown(Key::Space)) AddSpeedGear();
}

void CarControls::RotateVechicle() {
  if (yAxis == 0) return;  // a standing vehicle does not turn
  // Driving backward flips the turn.
  direction = yAxis < 0 ? -1.0f : 1.0f;
  Owner().Rotate({0, xAxis * rotateSpeed * Time().deltaTime * direction, 0});
  if (SceneObject* mesh = vechicleMesh.Get()) mesh->SetRotation(Owner().Rotation());
}

void CarControls::Move() {
  const float dt = Time().deltaTime;
  Owner().Translate(Owner().Forward() * moveSpeed * dt * yAxis, true);
  // Halves the gap to the maximum each driven frame: 0, 25, 37.5. It keeps its value when the
  // drive stops; the yAxis factor below is what halts the wheels.
  if (yAxis != 0) currentRotateSpeed += (maxWheelRotateSpeed - currentRotateSpeed) * 0.5f;
  for (const auto& w : wheelArray)
    if (SceneObject* wheel = w.Get()) wheel->Rotate({yAxis * moveSpeed * currentRotateSpeed * dt, 0, 0});
}
