#include "scenes/startup_scene.h"

#include "core/scene.h"
#include "core/scene_object.h"
#include "scenes/scene_kit.h"
#include "services/qm_utils.h"

using kit::Rgb;

void BuildStartupScene(Scene& scene) {
  SceneObject& splash = kit::TitleScreen(scene, "Splash");
  kit::Label(splash, "Tagline", {0.5f, 0.5f}, {0, -30}, {900, 50}, "ONE STREET. NO END. NO BRAKES.", 30).color =
      Rgb(0.9f, 0.88f, 0.82f);
  kit::Label(splash, "Studio", {0.5f, 0}, {0, 40}, {600, 30}, "a Brixvale game", 20).color = Rgb(1, 1, 1, 0.5f);

  // The hub outlives this scene; it starts the outside services and loads the next scene.
  scene.CreateObject("Services").Add<QMutils>();
}
