// FireControl — the FIRE control's press and release (touch, key or pad through its hotkey), as
// the player chose ("FireToggle", ToggleFireMode): held down to fire, or pressed once to start
// firing and once more to stop.
//
// Toggled firing stops by itself when the gun cannot fire any more: the magazine runs dry (the
// no-ammunition prompt shows, as it does for a held control), the gun overheats (so it can cool:
// a trigger kept down keeps it hot), the control is locked or hidden (pause and game over hide
// the HUD), or the run is over or paused. Firing again takes a new press. Held firing is
// unchanged: it lasts exactly as long as the hold.
#pragma once

#include "core/behaviour.h"

class CarMountedGun;

class FireControl : public Behaviour {
 public:
  Ref<SceneObject> lock;  // the control's lock overlay: while it shows, nothing fires

  void Press();
  void Release();
  bool Firing() const { return firing_; }

  void OnFrame() override;
  void OnDisable() override;

 private:
  static CarMountedGun* Gun();
  bool CanFireButEmpty() const;  // the run goes on and the control can be used
  bool CanFire() const;         // … and the gun has rounds and is not overheated
  void Start();
  void Stop();
  bool toggled_ = false;  // the firing now was started by a press in toggle mode
  bool firing_ = false;
};
