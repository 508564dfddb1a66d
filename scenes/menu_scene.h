// The start menu: first start (consent, profile, tutorial question), the main menu with its
// profile, coins, environment picker and settings, the vehicle and weapon garages, and the daily
// reward calendar.
#pragma once

#include "scenes/scene_settings.h"

class Scene;

inline constexpr const char* kMenuSceneName = "BRXStartMenu";
// The web time service the calendar asks when nothing else is set: HTTPS with its certificate
// checked, so that nobody on the way can hand out days.
inline constexpr const char* kTimeServer = "https://worldtimeapi.org";
void BuildMenuScene(Scene& scene, const SceneSettings& settings = {});
