// CameraFraming — frames its camera for the screen's shape: on a screen taller than wide it takes a
// field of view (and, for a camera that stands still, a place and angles) of its own, so that what
// the landscape view frames stays whole on a phone held upright. Turning or resizing the window
// frames it again; a frame that changes neither does no work.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class CameraFraming : public Behaviour {
 public:
  float portraitFieldOfView = 0;  // vertical, degrees; 0: the camera's own
  bool movesInPortrait = false;   // true: portraitPosition and portraitAngles (world) in portrait
  Vec3 portraitPosition{0};
  Vec3 portraitAngles{0};

  void OnStart() override;
  void OnLateFrame() override;
  bool Portrait() const { return applied_ == Shape::Portrait; }

 private:
  enum class Shape { None, Landscape, Portrait };
  float fieldOfView_ = 0;  // the landscape view, as built
  Vec3 position_{0};
  Quat rotation_{1, 0, 0, 0};
  Shape applied_ = Shape::None;
};
