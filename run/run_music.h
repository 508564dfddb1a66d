// RunMusic — the run's soundtrack, on the run's music source: the street's piece while the run
// goes on. When the run is over, the piece stops and a short sting plays, then a quieter bed loops
// under the game-over screen and the rewarded advert (the music source is the one the run keeps
// sounding then; the other sources are muted). A revive brings the street's piece back.
#pragma once

#include "core/behaviour.h"

class AudioPlayer;
struct AudioClip;

namespace Brixvale {

class BRXGameController;

class RunMusic : public Behaviour {
 public:
  const AudioClip* drive = nullptr;  // the street's piece: the day's or the night district's
  const AudioClip* sting = nullptr;
  const AudioClip* bed = nullptr;
  Ref<BRXGameController> controller;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void Loop(const AudioClip* clip);
  Ref<AudioPlayer> source_;  // its object's
  bool over_ = false;
  double bedAt_ = -1;  // real time; the game's may stand still behind the screen
};

}  // namespace Brixvale
