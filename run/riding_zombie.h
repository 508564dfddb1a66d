// RidingZombie — a road object that may climb onto the vehicle (Climbable, with the road actors):
// while it rides, a contact with the vehicle does not kill it.
#pragma once

class RidingZombie {
 public:
  virtual ~RidingZombie() = default;
  virtual bool CanHitByCar() const = 0;
};
