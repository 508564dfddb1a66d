// The demo scene: two boxes roll through a spherical gate; a routine and delayed calls report.
#pragma once

class Scene;

inline constexpr const char* kDemoSceneName = "Demo";
void BuildDemoScene(Scene& scene);
