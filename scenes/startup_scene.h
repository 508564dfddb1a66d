// The start-up scene: the title splash from the very first frame, and the services hub, which
// moves the game on to the boot scene.
#pragma once

class Scene;

inline constexpr const char* kStartupSceneName = "BRXStartup";
void BuildStartupScene(Scene& scene);
