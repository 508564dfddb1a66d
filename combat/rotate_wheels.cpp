/*
 * Turns the listed wheels about their x axis in step with frame time: at speed 5, a frame of 0.02
 * s gives 5 × 0.02 × 100 = 10 degrees.
 */
#include "combat/rotate_wheels.h"

#include "core/scene_object.h"
#include "run/brx_player.h"

void RotateWheels::OnStart() { player = Get<Brixvale::BRXPlayer>(); }

void RotateWheels::OnFrame() {
  const Brixvale::BRXPlayer* p = player.Get();
  if (!p || p->gamePaused || p->gameOver) return;
  const float degrees = speed * Time().deltaTime * 100;
  for (const auto& w : vehicleWheels)
    if (SceneObject* wheel = w.Get()) wheel->Rotate({degrees, 0, 0});
}
