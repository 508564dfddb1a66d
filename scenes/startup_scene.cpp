#include "scenes/startup_scene.h"

#include "core/camera.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "scenes/scene_kit.h"
#include "services/qm_utils.h"

using kit::Rgb;

void BuildStartupScene(Scene& scene) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  auto& lens = camera.Add<Camera>();
  lens.skyTop = Rgb(0.05f, 0.06f, 0.1f);
  lens.skyHorizon = Rgb(0.35f, 0.12f, 0.08f);

  SceneObject& splash = kit::Canvas(scene, "Splash");
  kit::FullPanel(splash, "Backdrop", Rgb(0.04f, 0.04f, 0.06f, 0.85f)).Get<UiImage>()->raycastTarget = false;
  kit::Label(splash, "Title", {0.5f, 0.5f}, {0, 60}, {900, 140}, "BRIXVALE", 120).color = Rgb(0.95f, 0.35f, 0.2f);
  kit::Label(splash, "Tagline", {0.5f, 0.5f}, {0, -30}, {900, 50}, "ONE STREET. NO END. NO BRAKES.", 30).color =
      Rgb(0.9f, 0.88f, 0.82f);
  kit::Label(splash, "Studio", {0.5f, 0}, {0, 40}, {600, 30}, "a Brixvale game", 20).color = Rgb(1, 1, 1, 0.5f);

  // The hub outlives this scene; it starts the outside services and loads the next scene.
  scene.CreateObject("Services").Add<QMutils>();
}
