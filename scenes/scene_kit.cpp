/*
 * Builds scene objects from a parent, a place and a colour, so that scene builders need not add
 * each component by hand. Shapes get a mesh renderer; widgets get a UiRect first, then an image,
 * text or button on the same object. Larger widgets are made from smaller ones: a button is a
 * panel with a label inside, a bar is a panel with a second image inside. The returned reference
 * lets the caller adjust the result.
 */
#include "scenes/scene_kit.h"

#include <algorithm>

#include "core/camera.h"
#include "core/canvas.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"

namespace kit {

SceneObject& Shape(SceneObject& parent, std::string name, MeshRenderer::Mesh mesh, Vec3 at, Vec3 size, Vec4 color) {
  SceneObject& o = parent.GetScene().CreateObject(std::move(name), &parent);
  o.SetLocalPosition(at);
  o.SetLocalScale(size);
  auto& r = o.Add<MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return o;
}

SceneObject& Canvas(Scene& scene, std::string name, int sortOrder) {
  SceneObject& o = scene.CreateObject(std::move(name));
  // The leading :: is needed: inside kit, plain Canvas names this function, which hides the class.
  auto& canvas = o.Add<::Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.matchWidthOrHeight = 1;  // the height in landscape, the width in portrait: the short side
  o.Add<UiRect>().Stretch();
  return o;
}

UiRect& Portrait(SceneObject& widget, Vec2 anchor, Vec2 at, Vec2 size) {
  // The widget must already have a UiRect, as everything built by the widget helpers here does; an
  // object from Shape has none.
  return widget.Get<UiRect>()->PlaceInPortrait(anchor, at, size);
}

UiRect& Portrait(Component& widget, Vec2 anchor, Vec2 at, Vec2 size) { return Portrait(widget.Owner(), anchor, at, size); }

SceneObject& Panel(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, Vec4 color) {
  SceneObject& o = parent.GetScene().CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Place(anchor, at, size);
  o.Add<UiImage>().color = color;
  return o;
}

SceneObject& FullPanel(SceneObject& parent, std::string name, Vec4 color) {
  SceneObject& o = parent.GetScene().CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Stretch();
  o.Add<UiImage>().color = color;
  return o;
}

UiText& Label(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, std::string text, float fontSize,
              UiText::Align align) {
  SceneObject& o = parent.GetScene().CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Place(anchor, at, size);
  auto& t = o.Add<UiText>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.align = align;
  return t;
}

UiButton& Button(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, std::string caption,
                 Vec4 color) {
  SceneObject& o = Panel(parent, std::move(name), anchor, at, size, color);
  auto& b = o.Add<UiButton>();
  // The smaller of a height limit and a width limit. At 200 by 60, a 4-letter caption gets min(27,
  // 80) = 27, a 20-letter one min(27, 16) = 16. Counting at least 3 letters also avoids dividing
  // by zero when the caption is empty.
  const float font = std::min(size.y * 0.45f, size.x * 1.6f / static_cast<float>(std::max<std::size_t>(3, caption.size())));
  if (!caption.empty()) Label(o, "Caption", {0.5f, 0.5f}, {0, 0}, size, std::move(caption), font);
  return b;
}

// Returns the inner fill, not the background. Passing the result to Portrait therefore moves only
// the fill within its back panel; to move the whole bar, pass the fill's parent.
UiImage& Bar(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Vec2 size, Vec4 color) {
  SceneObject& back = Panel(parent, name + "Back", anchor, at, size, Rgb(0, 0, 0, 0.45f));
  back.Get<UiImage>()->raycastTarget = false;
  // The name may be moved from only here, since the back panel's name was made from it above.
  SceneObject& fill = back.GetScene().CreateObject(std::move(name), &back);
  fill.Add<UiRect>().Stretch({0, 0}, {1, 1}, {3, 3});
  auto& image = fill.Add<UiImage>();
  image.color = color;
  image.fillMethod = UiImage::Fill::Horizontal;
  image.raycastTarget = false;
  return image;
}

SceneObject& TitleScreen(Scene& scene, std::string canvasName) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  auto& lens = camera.Add<::Camera>();
  lens.skyTop = Rgb(0.05f, 0.06f, 0.1f);
  lens.skyHorizon = Rgb(0.35f, 0.12f, 0.08f);
  SceneObject& canvas = Canvas(scene, std::move(canvasName));
  // At 0.85 opacity some of the camera's sky still shows through.
  FullPanel(canvas, "Backdrop", Rgb(0.04f, 0.04f, 0.06f, 0.85f)).Get<UiImage>()->raycastTarget = false;
  Label(canvas, "Title", {0.5f, 0.5f}, {0, 60}, {900, 140}, "BRIXVALE", 120).color = Rgb(0.95f, 0.35f, 0.2f);
  return canvas;
}

}  // namespace kit
