/*
 * Turns a click into a delayed replay: Watch checks and schedules, ExecuteWatch starts the last
 * run's tape.
 */
#include "run/watch_replay.h"

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/run_tape.h"
#include "core/scene_object.h"
#include "run/replays.h"

namespace Brixvale {

void WatchReplay::Watch() {
  Engine& engine = GetEngine();
  // A pending call counts too, so a second click within loadDelay neither repeats the sound nor
  // queues another replay.
  if (engine.Tape().Playing() || IsInvoking("ExecuteWatch")) return;
  engine.SetTimeScale(1);
  if (SceneObject* s = engine.FindWithTag("GameController"))
    if (AudioPlayer* a = s->Get<AudioPlayer>(); a && soundLoad) a->PlayOneShot(*soundLoad);
  Invoke("ExecuteWatch", loadDelay);
}

void WatchReplay::ExecuteWatch() {
  // Checked again, since a tape may have begun playing during the delay.
  if (!GetEngine().Tape().Playing()) Replays::WatchLast(GetEngine());
}

}  // namespace Brixvale
