/*
 * Builds the loading screen: a title canvas holding a caption and, below it, a slider. The loader
 * sits on the canvas and is handed that slider as its progress bar.
 */
#include "scenes/boot_scene.h"

#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"
#include "run/scene_loader.h"
#include "scenes/scene_kit.h"

using kit::Rgb;

void BuildBootScene(Scene& scene) {
  SceneObject& canvas = kit::TitleScreen(scene, "Boot");
  kit::Label(canvas, "Loading", {0.5f, 0.5f}, {0, -50}, {600, 40}, "LOADING", 26);
  SceneObject& bar = scene.CreateObject("ProgressBar", &canvas);
  bar.Add<UiRect>().Place({0.5f, 0.5f}, {0, -100}, {560, 22});
  auto& slider = bar.Add<UiSlider>();
  // For display only: the player must not be able to drag the progress.
  slider.interactable = false;
  slider.fillColor = Rgb(0.95f, 0.45f, 0.15f);
  slider.backgroundColor = Rgb(0.15f, 0.15f, 0.18f);
  auto& loader = canvas.Add<Brixvale::Scene_Loader>();
  loader.Progress_Bar = slider;
  loader.barSeconds = 1.2f;  // long enough to be seen: the menu itself builds in a frame
}
