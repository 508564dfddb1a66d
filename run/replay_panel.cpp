/*
 * Runs the viewer's controls over a replay. OnStart switches the panel off unless a tape is
 * playing. OnFrame then turns keys into speed, skip, restart and leave actions, and follows the
 * tape's state to swap the controls for the end panel.
 */
#include "run/replay_panel.h"

#include "core/engine.h"
#include "core/input.h"
#include "core/run_tape.h"
#include "core/scene_object.h"
#include "core/ui_text.h"
#include "run/replays.h"

namespace Brixvale {

void ReplayPanel::OnStart() {
  RunTape& tape = GetEngine().Tape();
  if (!tape.Playing()) {
    Owner().SetActive(false);
    return;
  }
  tape.SetLiveRoot(&Owner());
  if (SceneObject* p = endPanel.Get()) p->SetActive(false);
  ShowSpeed();
}

void ReplayPanel::OnFrame() {
  const RunTape& tape = GetEngine().Tape();
  if (!tape.Playing()) return;
  const Input& in = GetInput();  // the player's own keys: the run's come from the file
  if (!tape.Ended()) {
    if (in.GetKeyDown(Key::Space)) CycleSpeed();
    if (in.GetKeyDown(Key::E)) Skip();
  } else if (in.GetKeyDown(Key::Enter)) {
    WatchAgain();
    // The replay is being started over, so the rest of this frame's panel work is dropped.
    return;
  }
  if (in.GetKeyDown(Key::Escape)) {
    Leave();
    return;
  }
  // The end panel is active exactly when the tape has ended, and the controls exactly when it has
  // not; both are switched only on a mismatch.
  if (SceneObject* p = endPanel.Get(); p && tape.Ended() != p->ActiveSelf()) p->SetActive(tape.Ended());
  if (SceneObject* c = controls.Get(); c && tape.Ended() == c->ActiveSelf()) c->SetActive(!tape.Ended());
  // Catches a speed changed elsewhere than in CycleSpeed, which redraws the label itself.
  if (shownSpeed_ != tape.Speed()) ShowSpeed();
}

void ReplayPanel::CycleSpeed() {
  RunTape& tape = GetEngine().Tape();
  // From 1 the speed steps to 2, then 4, then back to 1.
  tape.SetSpeed(tape.Speed() >= 4 ? 1 : tape.Speed() * 2);
  ShowSpeed();
}

void ReplayPanel::Skip() { GetEngine().Tape().SkipToEnd(); }

void ReplayPanel::Leave() { Replays::Leave(GetEngine()); }

void ReplayPanel::WatchAgain() { Replays::WatchAgain(GetEngine()); }

void ReplayPanel::ShowSpeed() {
  shownSpeed_ = GetEngine().Tape().Speed();
  if (UiText* t = speedLabel.Get()) {
    t->SetText("×");
    // Adds a single digit, so the label is right only for speeds 0 to 9.
    t->text += static_cast<char>('0' + shownSpeed_);
  }
}

}  // namespace Brixvale
