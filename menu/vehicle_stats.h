// VehicleStats — a vehicle's stats panel in the garage: its health, fuel, speed and turning as bars and
// numbers, read from the vehicle's own tuning when the panel shows.
#pragma once

#include <vector>

#include "core/behaviour.h"

class UiImage;
class UiText;
namespace Brixvale {
class BRXPlayer;
}

class VehicleStats : public Behaviour {
 public:
  struct Stat {
    Ref<UiImage> bar;
    Ref<UiText> value;
    float top = 1;  // the value of a full bar
  };
  Ref<Brixvale::BRXPlayer> player;
  std::vector<Stat> stats;  // health, fuel, speed, turning
  void OnEnable() override;
};
