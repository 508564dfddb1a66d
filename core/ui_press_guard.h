// UiPressGuard — a screen whose controls take no press for a short while after it shows: a tap or
// a key meant for the game it covers (a fire button under a game-over screen's advert offer) does
// not spend coins or start an advert. The event system asks it; the buttons themselves still click
// when called, so a replay's recorded presses play as they were.
#pragma once

#include "core/component.h"

class UiPressGuard : public Component {
 public:
  float seconds = 0.5f;  // real seconds, so that a paused or held game counts them too

  bool Guarding() const;  // shows, and showed less than seconds ago
  void OnEnable() override;

 private:
  double shownAt_ = 0;  // unscaled time
};
