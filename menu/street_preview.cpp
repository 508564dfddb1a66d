/*
 * Wakes a street for a single picture, spread over frames: OnEnable activates it, a later late
 * frame asks for the picture, and the next one puts it back to sleep.
 */
#include "menu/street_preview.h"

#include "core/camera.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/media_backend.h"
#include "core/scene_object.h"

void StreetPreview::OnEnable() {
  if (stage_ != Stage::Asleep) return;
  SceneObject* s = street.Get();
  if (!s || !lens.Get()) {
    Log::Error("Street preview ", picture, " has no street to show");
    // Taken also ends a failed try, so the error is logged once and not at each show.
    stage_ = Stage::Taken;
    return;
  }
  s->SetActive(true);
  stage_ = Stage::Woken;
  since_ = GetEngine().FrameCount();
}

void StreetPreview::OnLateFrame() {
  const std::uint64_t frame = GetEngine().FrameCount();
  // One step a frame: woken in frame 10, asked for in 11, asleep in 12.
  if (frame == since_) return;
  if (stage_ == Stage::Woken) {
    if (const Camera* camera = lens.Get()) GetEngine().Media().RenderPicture(*camera, picture, width, height);
    stage_ = Stage::Asked;
    since_ = frame;
  } else if (stage_ == Stage::Asked) {
    Sleep();
    stage_ = Stage::Taken;
  }
}

void StreetPreview::OnDisable() {
  // Closed before the view was drawn: asked again at the next show.
  if (stage_ == Stage::Woken || (stage_ == Stage::Asked && GetEngine().FrameCount() == since_)) {
    Sleep();
    stage_ = Stage::Asleep;
  } else if (stage_ == Stage::Asked) {
    Sleep();
    stage_ = Stage::Taken;
  }
}

void StreetPreview::Sleep() {
  if (SceneObject* s = street.Get()) s->SetActive(false);
}
