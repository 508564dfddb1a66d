// The boot scene: a progress bar fills while the start menu loads in the background.
#pragma once

class Scene;

inline constexpr const char* kBootSceneName = "BRXBoot";
void BuildBootScene(Scene& scene);
