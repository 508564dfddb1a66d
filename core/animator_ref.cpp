/*
 * Holds the parameters as a flat list of names and floats, searched from the front. A bool is
 * stored as 1 or 0, so both kinds share one set of names.
 */
#include "core/animator_ref.h"

#include "core/engine.h"

float* AnimatorRef::Find(std::string_view name) {
  for (auto& [n, v] : params_)
    if (n == name) return &v;
  return nullptr;
}

void AnimatorRef::SetFloat(std::string_view name, float value) {
  if (float* v = Find(name))
    *v = value;
  else
    params_.emplace_back(std::string(name), value);
}

float AnimatorRef::GetFloat(std::string_view name) const {
  for (const auto& [n, v] : params_)
    if (n == name) return v;
  return 0;
}

void AnimatorRef::SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
bool AnimatorRef::GetBool(std::string_view name) const { return GetFloat(name) != 0; }

void AnimatorRef::Play() { Play(defaultState); }

void AnimatorRef::Play(std::string_view state) {
  state_.assign(state);
  // Counts replays of the same state too, which the state's name alone would not show.
  ++plays_;
  startedAt_ = GetEngine().Time().time;
}
