// The run scene: one drive down the endless street.
#pragma once

class Scene;

void BuildRunScene(Scene& scene);
