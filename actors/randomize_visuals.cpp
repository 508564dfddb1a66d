/*
 * Draws one index at start and activates that look alone; an empty list returns before drawing.
 */
#include "actors/randomize_visuals.h"

#include "core/random.h"
#include "core/scene_object.h"

void RandomizeVisuals::OnStart() {
  if (visuals.empty()) return;
  const int chosen = RunRng().Range(0, static_cast<int>(visuals.size()));
  for (std::size_t i = 0; i < visuals.size(); ++i)
    if (SceneObject* look = visuals[i].Get()) look->SetActive(static_cast<int>(i) == chosen);
}
