/*
 * Switches the music source between its pieces when the controller's game-over flag changes. over_
 * holds the state last acted on, so each ending plays the sting once, and bedAt_ is the time the
 * bed is due, or -1.
 */
#include "run/run_music.h"

#include "core/audio_clip.h"
#include "core/audio_player.h"
#include "core/engine.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"

namespace Brixvale {

void RunMusic::OnCreate() { source_ = Get<AudioPlayer>(); }

void RunMusic::OnStart() { Loop(drive); }

void RunMusic::Loop(const AudioClip* clip) {
  AudioPlayer* a = source_.Get();
  if (!a || !clip) return;
  a->clip = clip;
  a->loop = true;
  a->Play();
}

void RunMusic::OnFrame() {
  AudioPlayer* a = source_.Get();
  const BRXGameController* c = controller.Get();
  if (!a || !c) return;
  const double now = GetEngine().Time().unscaledTime;
  if (c->isGameOver && !over_) {
    over_ = true;
    a->Stop();
    // A 5 s sting puts the bed 4 s later; without one it starts this same frame.
    if (sting) a->PlayOneShot(*sting);
    // The bed comes in under the sting's last chord.
    bedAt_ = now + (sting ? 0.8 * sting->length : 0);
  } else if (!c->isGameOver && over_) {
    over_ = false;
    bedAt_ = -1;
    Loop(drive);
  }
  if (over_ && bedAt_ >= 0 && now >= bedAt_) {
    bedAt_ = -1;
    Loop(bed);
  }
}

}  // namespace Brixvale
