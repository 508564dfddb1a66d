// Vibration — the haptic pulse a contact asks for. The main menu's controller (GameManager) serves
// it, on the run controller's object too; declared here so that the run and combat do not build
// on the menu.
#pragma once

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate() = 0;
};
