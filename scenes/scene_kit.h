// Scene kit — small helpers the scene builders use to put shapes and widgets together.
#pragma once

#include <string>

#include "core/maths.h"
#include "core/mesh_renderer.h"
#include "core/ui_text.h"

class Scene;
class SceneObject;
class UiButton;
class UiImage;
class UiRect;
class Component;

namespace kit {

// A child shape of parent at a local position, scaled to size.
SceneObject& Shape(SceneObject& parent, std::string name, MeshRenderer::Mesh mesh, Vec3 at, Vec3 size, Vec4 color);
inline SceneObject& Box(SceneObject& parent, std::string name, Vec3 at, Vec3 size, Vec4 color) {
  return Shape(parent, std::move(name), MeshRenderer::Mesh::Box, at, size, color);
}

// [SECTION] widgets (canvas units of a 1280 × 720 reference, origin bottom-left; 720 × 1280 on a
// screen taller than wide, both scaled by the screen's short side)
inline constexpr Vec2 kReferenceSize{1280, 720};
inline constexpr Vec2 kPortraitReferenceSize{720, 1280};
// The least room a portrait layout may count on: a 3 : 4 screen, as 540 × 720 (or 720 × 960 units).
inline constexpr Vec2 kPortraitLeastSize{720, 960};
SceneObject& Canvas(Scene& scene, std::string name, int sortOrder = 0);
// Where a widget built here sits on a screen taller than wide; without it, where it does in landscape.
UiRect& Portrait(SceneObject& widget, Vec2 anchor, Vec2 at, Vec2 size);
UiRect& Portrait(Component& widget, Vec2 anchor, Vec2 at, Vec2 size);
SceneObject& Panel(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, Vec4 color);
SceneObject& FullPanel(SceneObject& parent, std::string name, Vec4 color);
UiText& Label(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, std::string text, float fontSize,
              UiText::Align align = UiText::Align::Center);
UiButton& Button(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, std::string caption,
                 Vec4 color);
UiImage& Bar(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, Vec4 color);
// The game's title on a dark sky, full screen: the start-up and boot scenes. Returns its canvas.
SceneObject& TitleScreen(Scene& scene, std::string canvasName);

// [SECTION] colours
inline constexpr Vec4 Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

}  // namespace kit
