#include "scenes/boot_scene.h"

#include "core/camera.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"
#include "run/scene_loader.h"
#include "scenes/scene_kit.h"

using kit::Rgb;

void BuildBootScene(Scene& scene) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  auto& lens = camera.Add<Camera>();
  lens.skyTop = Rgb(0.05f, 0.06f, 0.1f);
  lens.skyHorizon = Rgb(0.35f, 0.12f, 0.08f);

  SceneObject& canvas = kit::Canvas(scene, "Boot");
  kit::FullPanel(canvas, "Backdrop", Rgb(0.04f, 0.04f, 0.06f, 0.85f)).Get<UiImage>()->raycastTarget = false;
  kit::Label(canvas, "Title", {0.5f, 0.5f}, {0, 60}, {900, 140}, "BRIXVALE", 120).color = Rgb(0.95f, 0.35f, 0.2f);
  kit::Label(canvas, "Loading", {0.5f, 0.5f}, {0, -50}, {600, 40}, "LOADING", 26);
  SceneObject& bar = scene.CreateObject("ProgressBar", &canvas);
  bar.Add<UiRect>().Place({0.5f, 0.5f}, {0, -100}, {560, 22});
  auto& slider = bar.Add<UiSlider>();
  slider.interactable = false;
  slider.fillColor = Rgb(0.95f, 0.45f, 0.15f);
  slider.backgroundColor = Rgb(0.15f, 0.15f, 0.18f);
  canvas.Add<Brixvale::Scene_Loader>().Progress_Bar = slider;
}
