/*
 * Copies the saved prefs to a backup file and back, with the file work handed to a worker and the
 * rest run in coroutines that resume when it is done. BackUp snapshots and encodes, then Write
 * stores the text; Restore starts ReadBack, which checks the file, keeps a copy of the current
 * store and only then applies the values. busy_ spans each job and turns away a second one, and
 * Say reports the outcome on two labels.
 */
#include "menu/progress_backup.h"

#include <optional>
#include <system_error>
#include <utility>

#include "core/engine.h"
#include "core/file_worker.h"
#include "core/log.h"
#include "core/prefs_backup.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "core/whole_file.h"
#include "progress/saved_keys.h"

namespace {
struct Written {
  bool ok = false;
  std::string error;
};

struct ReadBackResult {
  PrefsBackup::Checked checked;
  std::optional<std::filesystem::path> copy;  // the store as it was, kept aside
  std::string error;                           // why no copy could be made
};

constexpr Vec4 kSaid{0.75f, 0.9f, 0.75f, 1};
constexpr Vec4 kFailed{1, 0.55f, 0.45f, 1};

void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}
}  // namespace

void ProgressBackup::OnCreate() {
  if (file.empty()) file = PrefsBackup::DocumentsDir() / PrefsBackup::kFileName;
  if (UiText* t = name.Get()) t->SetText("The file " + file.filename().string() + " in");
  if (UiText* t = where.Get()) t->SetText(file.parent_path().string());
}

void ProgressBackup::BackUp() {
  if (busy_) return;
  // The values are read here, on the main thread; only the text goes to the worker.
  const PrefsBackup::Snapshot snapshot = PrefsBackup::Take(GetEngine().Prefs());
  // Unreadable values do not stop the backup: each is logged, and their number reaches the final
  // message.
  for (const std::string& line : snapshot.leftOut) Log::Error("back up progress: ", line);
  SetBusy(true);
  Say("Backing up…", "", false);
  StartRoutine(Write(PrefsBackup::Encode(snapshot), snapshot.values.size(), snapshot.leftOut.size()));
}

// Takes its arguments by value, since the coroutine suspends and goes on after BackUp and its
// snapshot are gone; the worker likewise gets its own text and path.
Routine ProgressBackup::Write(std::string text, std::size_t count, std::size_t leftOut) {
  auto task = GetEngine().Files().Run<Written>([text = std::move(text), to = file] {
    Written w;
    std::error_code ec;
    // The error code keeps a failure here from throwing; the write below decides whether the
    // backup worked.
    if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), ec);
    w.ok = WholeFile::Write(to, text, w.error);
    return w;
  });
  co_await Until(task);
  SetBusy(false);
  if (!task->result.ok) {
    Log::Error("back up progress: ", task->result.error);
    Say("Backup failed", task->result.error, true);
    co_return;
  }
  Log::Info("back up progress: ", count, " values written to ", file.string());
  Say("Backed up " + std::to_string(count) + " values",
      leftOut > 0 ? std::to_string(leftOut) + " unreadable values were left out" : "", false);
}

void ProgressBackup::AskRestore() {
  if (busy_) return;
  Show(question, true);
}

void ProgressBackup::CancelRestore() { Show(question, false); }

void ProgressBackup::Restore() {
  Show(question, false);
  if (busy_) return;
  if (!GetEngine().Prefs().Persistent()) {
    Say("Restore failed", "progress is not being saved on this machine", true);
    return;
  }
  SetBusy(true);
  Say("Restoring…", "", false);
  StartRoutine(ReadBack());
}

Routine ProgressBackup::ReadBack() {
  // The store's path is read here, before the worker starts, so the worker needs no access to the
  // prefs.
  auto task = GetEngine().Files().Run<ReadBackResult>([from = file, store = GetEngine().Prefs().FilePath()] {
    ReadBackResult r;
    r.checked = PrefsBackup::Read(from, SavedKeys::Rules());
    // The current store is copied only once the backup has passed its check, so a rejected file
    // costs no copy.
    if (r.checked.problem.empty()) r.copy = PrefsBackup::KeepCurrent(store, r.error);
    return r;
  });
  co_await Until(task);
  const ReadBackResult& r = task->result;
  std::string failure = !r.checked.problem.empty() ? r.checked.problem : !r.copy ? r.error : "";
  // Reached only with an accepted file and a kept copy; the order matters because Apply replaces
  // the values the copy preserves.
  if (failure.empty() && !PrefsBackup::Apply(GetEngine().Prefs(), r.checked))
    failure = "the values could not be stored";
  if (!failure.empty()) {
    SetBusy(false);
    Log::Error("restore progress from ", file.string(), ": ", failure, "; nothing was changed");
    Say("Restore failed: nothing was changed", failure, true);
    co_return;
  }
  Log::Info("restore progress: ", r.checked.values.size(), " values from ", file.string(), "; the progress before is in ",
            r.copy->string());
  Say("Restored " + std::to_string(r.checked.values.size()) + " values; the menu starts again",
      "The progress before is kept as " + r.copy->filename().string(), false);
  // busy_ is still set here, unlike after a failure, so neither control starts new work while the
  // message shows.
  co_await WaitSeconds(reloadDelay);
  // Every panel reads its values again: the menu shows the restored progress.
  if (!reloadScene.empty()) GetEngine().LoadScene(reloadScene);
}

void ProgressBackup::SetBusy(bool busy) {
  busy_ = busy;
  for (const Ref<UiButton>& b : {backUpButton, restoreButton})
    if (UiButton* button = b.Get()) button->interactable = !busy;
}

void ProgressBackup::Say(const std::string& text, const std::string& more, bool failed) {
  if (UiText* t = status.Get()) {
    t->SetText(text);
    t->color = failed ? kFailed : kSaid;
  }
  if (UiText* t = detail.Get()) t->SetText(more);
}
