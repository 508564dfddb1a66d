// BRXGetHighScore — shows the stored "NewHighScore" text on a label.
#pragma once

#include "core/behaviour.h"

class UiText;

namespace Brixvale {

class BRXGetHighScore : public Behaviour {
 public:
  Ref<UiText> highScore;
  void OnStart() override;
};

}  // namespace Brixvale
