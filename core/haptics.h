// Haptics — vibration on or off, and one soft-impact pulse (no fall-back to the plain motor).
#pragma once

#include <cstdint>

class Engine;

class Haptics {
 public:
  explicit Haptics(Engine& engine) : engine_(engine) {}
  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  void SoftPulse();                          // one pulse when active; nothing otherwise
  std::uint64_t Pulses() const { return pulses_; }  // pulses given so far

 private:
  Engine& engine_;
  bool active_ = true;
  std::uint64_t pulses_ = 0;
};
