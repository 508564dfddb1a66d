/*
 * Keeps up to four scene views in one texture, each in its own horizontal band, and tells widgets
 * where in it to look. Ask gives a picture name a band and queues a shot; DrawAsked later runs
 * Begin, the caller's drawing and End over the queue; Find turns the band into texture
 * coordinates. Init has to come first: until it has made a complete framebuffer, Ask returns
 * without queuing, so nothing is drawn or found.
 */
#include "platform/gl/rendered_views.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "core/camera.h"
#include "core/log.h"

RenderedViews::~RenderedViews() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void RenderedViews::Init() {
  rows_.reserve(kRows);
  asked_.reserve(kRows);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kRowHeight * kRows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter reads mipmaps, which this texture does not have; without this
  // line it would be incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Depth the size of the texture: GLES wants every attachment alike.
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kRowHeight * kRows);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete_) Log::Error("Views drawn into pictures are unavailable: the framebuffer is incomplete");
}

void RenderedViews::Ask(const Camera& camera, std::string_view picture, int width, int height) {
  if (!complete_ || picture.empty()) return;
  if (width <= 0 || height <= 0) {
    Log::Error("Picture ", picture, " asked at ", width, "x", height, ": not drawn");
    return;
  }
  // Rows are added but never removed, so a name keeps its index, which Begin and Find turn into a
  // height in the texture.
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.picture == picture; });
  if (it == rows_.end()) {
    if (rows_.size() >= kRows) {
      Log::Error("Picture ", picture, " not drawn: the ", kRows, " views are taken");
      return;
    }
    it = rows_.insert(rows_.end(), Row{std::string(picture)});
  }
  // Scaled down whole to fit a row: the camera's proportions stay those of the widget.
  const float fit = std::min({1.0f, static_cast<float>(kWidth) / static_cast<float>(width),
                              static_cast<float>(kRowHeight) / static_cast<float>(height)});
  // A 1024x512 view has a fit of 0.5 and is drawn at 512x256. The lower limit of 1 keeps a very
  // long, thin view from truncating to 0 pixels.
  it->width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
  it->height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
  const int row = static_cast<int>(it - rows_.begin());
  for (const Shot& s : asked_)
    if (s.row == row) return;  // already due at this drawing
  asked_.push_back({Ref<Camera>(const_cast<Camera&>(camera)), row, it->width, it->height});
}

void RenderedViews::Begin(const Shot& shot) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  const int y = shot.row * kRowHeight;
  glViewport(0, y, shot.width, shot.height);
  // glClear ignores the viewport but obeys the scissor: without it, clearing one row would wipe
  // the others.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, y, shot.width, shot.height);
  glClearColor(0, 0, 0, 1);
  // glClear leaves the depth buffer alone while depth writes are off, as earlier drawing may have
  // left them.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  rows_[static_cast<std::size_t>(shot.row)].drawn = true;
}

void RenderedViews::End() {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderedViews::Find(std::string_view picture, Vec2& topLeft, Vec2& bottomRight) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    if (!r.drawn || r.picture != picture) continue;
    // GL's rows count from the bottom: the view's top is its row's highest.
    const float h = static_cast<float>(kRowHeight * kRows), y0 = static_cast<float>(static_cast<int>(i) * kRowHeight);
    // For a 512x256 view in row 1, h is 1024 and y0 is 256, so the corners are (0, 0.5) and (0.5,
    // 0.25).
    topLeft = {0, (y0 + static_cast<float>(r.height)) / h};
    bottomRight = {static_cast<float>(r.width) / static_cast<float>(kWidth), y0 / h};
    return true;
  }
  return false;
}
