// RenderedViews — views of the scene drawn into pictures that widgets show (the street picker's
// previews). A view is asked for by picture name with its camera and size, drawn once at the next
// frame's drawing into a row of one texture kept for them, and shown from then on by every UiImage
// of that name. Asking again for a name draws it again in its row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/maths.h"
#include "core/ref.h"

class Camera;

class RenderedViews {
 public:
  static constexpr int kWidth = 1024;      // the texture, and the widest view
  static constexpr int kRowHeight = 256;   // the tallest view
  static constexpr int kRows = 4;          // the views it holds

  RenderedViews() = default;
  ~RenderedViews();
  RenderedViews(const RenderedViews&) = delete;
  RenderedViews& operator=(const RenderedViews&) = delete;

  void Init();  // with a GL context current
  // Kept for the next drawing. A view larger than a row is drawn smaller, in its own proportions.
  void Ask(const Camera& camera, std::string_view picture, int width, int height);

  struct Shot {
    Ref<Camera> camera;
    int row = 0;
    int width = 0, height = 0;  // pixels
  };
  // The views asked for since the last call, each with the framebuffer bound to its row and the
  // row cleared when draw is called for it; the screen's framebuffer is bound again afterwards.
  template <typename Draw>
  void DrawAsked(Draw&& draw) {
    if (asked_.empty()) return;
    for (const Shot& shot : asked_)
      if (const Camera* camera = shot.camera.Get()) {
        Begin(shot);
        draw(*camera, shot);
      }
    asked_.clear();
    End();
  }

  // Texture coordinates of a drawn view's top-left and bottom-right corners; false when no view of
  // that name has been drawn.
  bool Find(std::string_view picture, Vec2& topLeft, Vec2& bottomRight) const;
  unsigned Texture() const { return texture_; }

 private:
  struct Row {
    std::string picture;
    int width = 0, height = 0;
    bool drawn = false;
  };
  void Begin(const Shot& shot);
  void End();

  std::vector<Row> rows_;
  std::vector<Shot> asked_;
  unsigned texture_ = 0, depth_ = 0, framebuffer_ = 0;
  bool complete_ = false;
};
