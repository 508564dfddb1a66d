// ControlsPage — the settings' page of controls: each action with its key and pad button; a cell
// chosen (a click, or the focus and confirm) waits for the next key or pad button and binds it,
// swapping with the action that held it (core/input_bindings.h), and stores the bindings at once.
//
// While a cell waits, the input is captured: the key that answers acts nowhere else (no focus
// move, no back, no click). A key cell is answered by a key; Escape cancels the wait, except for
// PAUSE and BACK, whose default key it is: there it binds Escape. A pad button, or a click,
// cancels a key cell's wait. A pad cell is answered by a pad button; any key or a click cancels
// it. A key the window or the menus keep is refused with a line saying so, and the cell waits on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/input_bindings.h"

class SceneObject;
class UiText;

class ControlsPage : public Behaviour {
 public:
  struct Row {
    Action action = Action::Count;
    Ref<UiText> key;  // the captions of the row's two cells
    Ref<UiText> pad;
  };
  std::vector<Row> rows;
  Ref<UiText> status;            // what the page waits for, or what the last choice did
  Ref<SceneObject> returnTo;     // shown again when the page closes (the settings)
  Ref<SceneObject> returnFocus;  // and the control that then has the focus

  void Listen(int cell);  // row × 2, + 1 for the pad cell
  void ResetToDefaults();
  void Open();
  void Close();
  bool Waiting() const { return waitingRow_ >= 0; }
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  void StopWaiting(std::string line);
  void Store();
  void Show();
  int waitingRow_ = -1;
  bool waitingPad_ = false;
  std::uint32_t shownVersion_ = 0;
  bool dirty_ = true;
  std::string line_;
};
