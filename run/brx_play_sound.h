// BRXPlaySound — plays a sound once through the shared audio source found by tag.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"

struct AudioClip;

namespace Brixvale {

class BRXPlaySound : public Behaviour {
 public:
  const AudioClip* sound = nullptr;
  std::string soundSourceTag = "Sound";
  bool playOnStart = true;
  std::vector<const AudioClip*> Clips;
  bool randomAudio = false;
  bool isChanged = false;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override { playedThisActivation_ = false; }
  void PlaySound(const AudioClip* clip);
  void OpacityChange();
  BRX_NAMED_OPS(BRX_OP(BRXPlaySound, OpacityChange))

 private:
  void PlayStartSound();
  bool playedThisActivation_ = false;  // the first activation runs both start steps
};

}  // namespace Brixvale
