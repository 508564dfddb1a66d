/*
 * Derives pitch and volume from how far the vehicle moved since the last frame. Run starts the
 * loop from idle, OnFrame measures and eases revs_ and steer_, and Follow turns those two into
 * sound.
 */
#include "run/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/scene_object.h"
#include "run/brx_player.h"

namespace Brixvale {

void EngineSound::OnCreate() { source_ = Get<AudioPlayer>(); }

void EngineSound::Run() {
  AudioPlayer* a = source_.Get();
  // OnStart and OnEnable both come here; a loop already playing this clip is not restarted.
  if (!a || !clip || (a->clip == clip && a->IsPlaying())) return;
  placed_ = false;
  revs_ = steer_ = 0;
  Follow();
  a->clip = clip;
  a->loop = true;
  a->Play();
}

void EngineSound::OnFrame() {
  const BRXPlayer* v = vehicle.Get();
  const float dt = Time().deltaTime;
  if (!v || dt <= 0) return;  // a paused run holds the engine where it was
  if (cruise_ <= 0) cruise_ = std::max(1.0f, v->speed);
  const Vec3 at = v->Owner().Position();
  // After Run there is no earlier position to measure from, so the first frame only records one.
  if (placed_) {
    // What the vehicle really made this frame, not what it was told: a standing start idles.
    const float forward = std::fabs(at.z - last_.z) / dt, sideways = std::fabs(at.x - last_.x) / dt;
    const float revs = std::clamp(forward / cruise_, 0.0f, 2.0f);
    // Sideways against forward speed: 5 across at 20 ahead gives 0.5. The floor of 1 avoids
    // dividing by zero at a standstill.
    const float steer = std::clamp(sideways / std::max(1.0f, forward) * 2, 0.0f, 1.0f);
    // Exponential easing, so the response is the same at any frame rate.
    const float k = 1 - std::exp(-response * dt);
    revs_ += (revs - revs_) * k;
    steer_ += (steer - steer_) * k;
  }
  last_ = at;
  placed_ = true;
  Follow();
}

void EngineSound::Follow() {
  AudioPlayer* a = source_.Get();
  if (!a) return;
  const float revs = std::min(revs_, 1.0f), over = std::max(0.0f, revs_ - 1);
  // Past cruise the pitch keeps climbing while volume stays level: revs of 1.5 give 0.6 + 0.4 +
  // 0.2 = 1.2 before steering.
  a->pitch = std::min(maxPitch, idlePitch + (cruisePitch - idlePitch) * revs + (cruisePitch - idlePitch) * over + steerPitch * steer_);
  a->volume = std::clamp(idleVolume + (cruiseVolume - idleVolume) * revs + steerVolume * steer_, 0.0f, 1.0f);
}

}  // namespace Brixvale
