/*
 * Switches a camera between two framings, acting only when the screen's shape differs from the one
 * last applied. OnStart has to save the landscape view before its call to OnLateFrame, which may
 * overwrite both camera and owner.
 */
#include "core/camera_framing.h"

#include "core/camera.h"
#include "core/canvas.h"
#include "core/engine.h"
#include "core/scene_object.h"

void CameraFraming::OnStart() {
  if (const Camera* camera = Get<Camera>()) fieldOfView_ = camera->fieldOfView;
  position_ = Owner().Position();
  rotation_ = Owner().Rotation();
  OnLateFrame();
}

void CameraFraming::OnLateFrame() {
  Camera* camera = Get<Camera>();
  if (!camera) return;
  const Shape shape = Canvas::IsPortrait(GetEngine().ScreenSize()) ? Shape::Portrait : Shape::Landscape;
  // applied_ starts as None, so the first call gets past this in either shape.
  if (shape == applied_) return;
  applied_ = shape;
  const bool tall = shape == Shape::Portrait;
  camera->fieldOfView = tall && portraitFieldOfView > 0 ? portraitFieldOfView : fieldOfView_;
  if (!movesInPortrait) return;
  if (tall)
    Owner().SetPositionAndRotation(portraitPosition, Maths::Euler(portraitAngles));
  else
    Owner().SetPositionAndRotation(position_, rotation_);
}
