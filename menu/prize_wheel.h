// PrizeWheel — what the menu's spin hands out: a wheel of coin segments whose needle turns, slows
// down and stops on the segment drawn with the engine's generator. The spin's time and its prize
// are stored in one commit as the spin starts, so the prize is never lost (a crash before the
// commit leaves the spin ready; one after it finds the coins paid).
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"

class AudioPlayer;
class CoolDownTimer;
class GameManager;
class SceneObject;
class UiImage;
class UiText;
struct AudioClip;

class PrizeWheel : public Behaviour {
 public:
  Ref<CoolDownTimer> timer;
  Ref<GameManager> game;                    // its Coins follow the stored balance
  Ref<SceneObject> dialog;                  // the wheel's screen, shown by a spin
  std::vector<int> prizes;                  // coins of each segment, clockwise from the top
  Ref<UiImage> needle;                      // the pointer, drawn with one of needlePictures
  std::vector<std::string> needlePictures;  // pointing clockwise from the top, evenly spaced
  Ref<UiImage> lit;                         // the glow over the segment under the needle
  std::vector<std::string> litPictures;     // one per segment
  Ref<UiText> result;                       // what was won
  Ref<AudioPlayer> sound;
  const AudioClip* tickSound = nullptr;     // the needle passing into a segment
  const AudioClip* winSound = nullptr;
  float spinSeconds = 4;
  int turns = 4;                            // whole turns before the last part

  void OnFrame() override;
  // The spin button: when the timer is ready, draws a segment, stores the spin and the prize in one
  // commit and shows the wheel turning. Nothing changes when the timer is not ready or the store
  // refuses the commit (with a log line).
  void Spin();
  // Stops at once on the drawn segment (the wheel's screen closed early).
  void Settle();
  bool Spinning() const { return spinning_; }
  int PrizeIndex() const { return prizeIndex_; }  // last segment drawn; −1 before any spin
  int Prize() const;                              // its coins; 0 before any spin
  float Angle() const { return angle_; }          // needle, degrees clockwise from the top
  int SegmentAt(float angle) const;
  BRX_NAMED_OPS(BRX_OP(PrizeWheel, Spin), BRX_OP(PrizeWheel, Settle))

 private:
  void Show(float angle);
  void Stop();
  void Play(const AudioClip* clip);

  bool spinning_ = false;
  int prizeIndex_ = -1;
  float angle_ = 0, from_ = 0, to_ = 0, elapsed_ = 0;
  int shownSegment_ = -1, shownNeedle_ = -1;
  char text_[48] = {};
};
