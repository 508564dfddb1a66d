// The build: every scene of the game, registered in build order.
#pragma once

class Engine;

void RegisterScenes(Engine& engine);
const char* FirstSceneName();  // the scene the executable starts in
