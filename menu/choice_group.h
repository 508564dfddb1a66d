// ChoiceGroup — a row of buttons of which one is chosen (gender, avatar): the chosen one is
// highlighted, the others dimmed, so the player sees what the submit will store.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"

class UiButton;

class ChoiceGroup : public Behaviour {
 public:
  std::vector<Ref<UiButton>> choices;
  Vec4 chosenColor{0.95f, 0.55f, 0.15f, 1};
  Vec4 otherColor{0.3f, 0.32f, 0.36f, 1};
  int chosen = -1;
  void OnStart() override;
  void Choose(int index);
};
