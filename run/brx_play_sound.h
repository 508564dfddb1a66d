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

  void OnStart() override { PlayStartSound(); }
  void OnEnable() override { PlayStartSound(); }
  void PlaySound(const AudioClip* clip);
  void OpacityChange();
  BRX_NAMED_OPS(BRX_OP(BRXPlaySound, OpacityChange))

 private:
  void PlayStartSound();
};

}  // namespace Brixvale
