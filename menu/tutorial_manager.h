// TutorialManager — the run's tutorial pages: shown once the start roll is over when the stored
// "hasTuitorials" is 1, holding the run until closed; the player leafs through them (wrapping
// round both ways) and closes them, which stores 0 so that later runs start without them.
#pragma once

#include <vector>

#include "core/behaviour.h"

class SceneObject;

class TutorialManager : public Behaviour {
 public:
  Ref<SceneObject> wholeUI;        // the tutorial screen (optional)
  Ref<SceneObject> exitTutorials;  // the control that closes it
  Ref<SceneObject> gameMenu;       // the run's own controls, hidden while the tutorial shows
  std::vector<Ref<SceneObject>> arrayOfPanels;  // the pages, in order
  int panelID = 0;

  void OnStart() override;
  void OnFrame() override;
  void Next() { ChangeID(1); }
  void Previous() { ChangeID(-1); }
  void ChangeID(int value);           // moves by value pages, wrapping round, and shows that page
  void StopClicking();                // releases the steering
  void ActivateTutorialsUI(bool value);
  void DeactivateTutorialObject();    // closes the tutorial for good
  BRX_NAMED_OPS(BRX_OP(TutorialManager, Next), BRX_OP(TutorialManager, Previous),
                BRX_OP(TutorialManager, ChangeID), BRX_OP(TutorialManager, StopClicking),
                BRX_OP(TutorialManager, DeactivateTutorialObject))

 private:
  bool announced_ = false;
};
