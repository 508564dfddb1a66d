// ProgressBackup — the settings' "Back up progress" and "Restore": the saved progress to a file in
// the player's documents folder, and back from it after a question (it replaces the progress).
//
// The file work (writing; reading, checking and keeping the store aside) runs on the engine's file
// worker; the values are taken and applied on the main thread. While one is under way neither
// control can be pressed. After a restore the menu is built again from the restored values. Its
// object stays active when the page closes, so that work under way always comes to its end.
#pragma once

#include <filesystem>
#include <string>

#include "core/behaviour.h"

class UiButton;
class UiText;

class ProgressBackup : public Behaviour {
 public:
  std::filesystem::path file;          // the backup; empty: brixvale-progress.json in the documents folder
  std::string reloadScene;             // built again after a restore (the menu)
  float reloadDelay = 1.5f;            // seconds the success shows first
  Ref<UiText> name;                    // the file's name, in a line of its own…
  Ref<UiText> where;                   // …over its folder (a long path shrinks there alone)
  Ref<UiText> status;                  // what the last backup or restore did…
  Ref<UiText> detail;                  // …and why it failed, or where the progress before is kept
  Ref<SceneObject> question;           // the question before a restore
  Ref<UiButton> backUpButton, restoreButton;  // not pressable while work is under way

  void OnCreate() override;
  void BackUp();        // "Back up progress"
  void AskRestore();    // "Restore": shows the question
  void Restore();       // the question's yes
  void CancelRestore(); // the question's no
  bool Busy() const { return busy_; }
  BRX_NAMED_OPS(BRX_OP(ProgressBackup, BackUp), BRX_OP(ProgressBackup, AskRestore), BRX_OP(ProgressBackup, Restore),
                BRX_OP(ProgressBackup, CancelRestore))

 private:
  Routine Write(std::string text, std::size_t count, std::size_t leftOut);
  Routine ReadBack();
  void SetBusy(bool busy);
  void Say(const std::string& text, const std::string& more, bool failed);

  bool busy_ = false;
};
