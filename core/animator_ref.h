// AnimatorRef — an animation state driver: named float and bool parameters, and a played state.
// The platform's renderer reads them (a body's lean, a pulsing label).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/component.h"

class AnimatorRef : public Component {
 public:
  std::string defaultState = "Default";

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;   // 0 when never set
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;     // false when never set
  void Play();                                   // the default state, from its start
  void Play(std::string_view state);
  const std::string& State() const { return state_; }
  int PlayCount() const { return plays_; }
  double StateStartTime() const { return startedAt_; }  // scaled time when the state began

 private:
  float* Find(std::string_view name);
  std::vector<std::pair<std::string, float>> params_;
  std::string state_;
  int plays_ = 0;
  double startedAt_ = 0;
};
