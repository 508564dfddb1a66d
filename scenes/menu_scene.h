// The start menu: first start (consent, profile, tutorial question), the main menu with its
// profile, coins, environment picker and settings, and the vehicle and weapon garages.
#pragma once

class Scene;

inline constexpr const char* kMenuSceneName = "BRXStartMenu";
void BuildMenuScene(Scene& scene);
