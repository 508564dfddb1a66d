// RoadBlockWarning — tells the player of a road block from the moment it is out on the street
// ahead, far before it is near: a HUD strip, "ROAD BLOCK AHEAD", with a second line that says
// where it stands ("IN YOUR PATH", "< ON THE LEFT", "ON THE RIGHT >") as the vehicle moves. It
// reads the active objects tagged as road blocks each frame. Nearest() is what it tells, for
// whatever else plays by it (the bot); its object carries the tag "RoadBlockWarning".
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"

class SceneObject;
class UiText;

namespace Brixvale {

class RoadBlockWarning : public Behaviour {
 public:
  struct Sighting {
    bool seen = false;    // a road block stands ahead within reach
    float ahead = 0;      // units along the street from the vehicle to it
    float x = 0;          // where it stands across the street
    int side = 0;         // 0 in the vehicle's path, -1 on its left, +1 on its right
  };

  Ref<SceneObject> strip;   // shown while a block is seen
  Ref<UiText> where;        // the second line
  std::string tag = "RoadBlock";  // what the blocks it watches are tagged
  float reach = 40;         // how far ahead it looks: past where road objects appear

  const Sighting& Nearest() const { return nearest_; }
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Look();
  Sighting nearest_;
  std::vector<SceneObject*> blocks_;  // this frame's, kept to spare an allocation
  int shownSide_ = 2;  // none yet
};

}  // namespace Brixvale
