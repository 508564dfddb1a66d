// StreetPreview — a street picker card's view of its street. The district's street is built beside
// the menu as the run builds it, asleep; at the card's first show it wakes, is dressed and lit as
// the run draws it, is drawn once through its own camera into the card's picture, and sleeps again.
// Where nothing draws (headless) the card keeps its plain colour.
#pragma once

#include <cstdint>
#include <string>

#include "core/behaviour.h"

class Camera;
class SceneObject;

class StreetPreview : public Behaviour {
 public:
  Ref<SceneObject> street;  // the street and its camera, asleep but for the shot
  Ref<Camera> lens;         // looks down the street
  std::string picture;      // the name the card's image shows it by
  int width = 580, height = 200;  // pixels: the image's proportions

  bool Taken() const { return stage_ == Stage::Taken; }

  void OnEnable() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  // Woken: the street's behaviours start and dress it in the next frame; asked: drawn at that
  // frame's end.
  enum class Stage : std::uint8_t { Asleep, Woken, Asked, Taken };
  void Sleep();

  Stage stage_ = Stage::Asleep;
  std::uint64_t since_ = 0;  // the frame of the last stage change
};
