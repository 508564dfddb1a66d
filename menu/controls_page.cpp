/*
 * Runs rebinding as a small state machine around the input capture. Listen marks a cell as waiting
 * and starts a capture; OnFrame polls until it ends, then binds, refuses or cancels; StopWaiting
 * leaves the waiting state. These steps only set line_ and dirty_, and OnLateFrame redraws the
 * captions afterwards, so several changes in one frame cost one redraw.
 */
#include "menu/controls_page.h"

#include "core/engine.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_text.h"

namespace {
// Changes ASCII letters only; other bytes pass through, so multi-byte characters in a label stay
// whole.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Pause and back sit on Escape by default: for them Escape is an answer, not a way out.
bool EscapeBinds(Action a) { return a == Action::Pause || a == Action::Back; }
}  // namespace

void ControlsPage::Listen(int cell) {
  const int row = cell / 2;
  // A row whose action is still Count has nothing to bind and is ignored. Cell 5, for example, is
  // row 2 and its pad side.
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row)].action >= Action::Count) return;
  waitingRow_ = row;
  waitingPad_ = cell % 2 == 1;
  const Action a = rows[static_cast<std::size_t>(row)].action;
  const std::string name(InputBindings::Label(a));
  if (waitingPad_)
    line_ = "PRESS A PAD BUTTON FOR " + name + "  (A KEY CANCELS)";
  else
    line_ = "PRESS A KEY FOR " + name + (EscapeBinds(a) ? "  (A CLICK CANCELS)" : "  (ESCAPE CANCELS)");
  GetInput().BeginCapture();
  dirty_ = true;
}

void ControlsPage::OnFrame() {
  Input& in = GetInput();
  if (!Waiting() || in.Capturing()) return;
  const Input::Captured& got = in.LastCaptured();
  const Row& row = rows[static_cast<std::size_t>(waitingRow_)];
  InputBindings& bindings = in.Bindings();
  // A copy from before the bind: comparing against it below reveals which other actions were moved
  // by a swap.
  const InputBindings before = bindings;
  InputBindings::Result result;
  std::string given;
  if (!waitingPad_ && got.kind == Input::Captured::Kind::Key &&
      (got.key != Key::Escape || EscapeBinds(row.action))) {
    result = bindings.BindKey(row.action, got.key);
    given = Upper(InputBindings::Label(got.key));
  } else if (waitingPad_ && got.kind == Input::Captured::Kind::Pad) {
    result = bindings.BindPad(row.action, got.pad);
    given = Upper(InputBindings::Label(got.pad));
  } else {
    // Reached when the answer is of the wrong kind, or is Escape for an action that does not
    // accept it; the bindings stay untouched.
    StopWaiting("");
    return;
  }
  const std::string name(InputBindings::Label(row.action));
  if (result == InputBindings::Result::Kept) {
    // Steering may take any key but the window's own.
    const bool window = !waitingPad_ && InputBindings::Kept(Action::SteerLeft, got.key);
    line_ = given + " IS KEPT FOR " + (window ? "THE WINDOW" : "MOVING THE FOCUS") + ": PRESS ANOTHER FOR " + name;
    // The refused answer ended the capture, so a new one starts while waitingRow_ still names the
    // same cell.
    in.BeginCapture();
    dirty_ = true;
    return;
  }
  std::string line = name + (result == InputBindings::Result::Unchanged ? " STAYS ON " : ": ") + given;
  for (const Row& other : rows) {
    if (other.action == row.action || other.action >= Action::Count) continue;
    const std::string otherName(InputBindings::Label(other.action));
    if (bindings.KeyOf(other.action) != before.KeyOf(other.action))
      line += "   " + otherName + " MOVED TO " + Upper(InputBindings::Label(bindings.KeyOf(other.action)));
    if (bindings.PadOf(other.action) != before.PadOf(other.action))
      line += "   " + otherName + " MOVED TO " + Upper(InputBindings::Label(bindings.PadOf(other.action)));
  }
  // An Unchanged result has nothing new to write.
  if (result == InputBindings::Result::Bound) Store();
  StopWaiting(line);
}

void ControlsPage::StopWaiting(std::string line) {
  waitingRow_ = -1;
  GetInput().CancelCapture();
  line_ = std::move(line);
  dirty_ = true;
}

void ControlsPage::ResetToDefaults() {
  // Ends the wait first, so that a late answer cannot be bound over the defaults. It also clears
  // line_, so the message must be set after it.
  if (Waiting()) StopWaiting("");
  GetInput().Bindings().Reset();
  Store();
  line_ = "EVERY CONTROL IS BACK ON ITS DEFAULT";
  dirty_ = true;
}

void ControlsPage::Store() { GetInput().Bindings().Save(GetEngine().Prefs()); }

void ControlsPage::Open() {
  Owner().SetActive(true);
  if (SceneObject* back = returnTo.Get()) back->SetActive(false);
  line_.clear();
  dirty_ = true;
}

void ControlsPage::Close() {
  if (Waiting()) StopWaiting("");
  Owner().SetActive(false);
  if (SceneObject* back = returnTo.Get()) back->SetActive(true);
  // The focus moves only after returnTo is active again, as the control may sit inside it.
  if (EventSystem* events = GetEngine().Events(); events && returnFocus.Get()) events->SetSelected(returnFocus.Get());
}

void ControlsPage::OnDisable() {
  // Covers a page hidden without Close, which would otherwise leave the input captured.
  if (Waiting()) StopWaiting("");
}

void ControlsPage::OnLateFrame() {
  // The version check also catches bindings changed from outside this page.
  if (dirty_ || GetInput().Bindings().Version() != shownVersion_) Show();
}

void ControlsPage::Show() {
  const InputBindings& bindings = GetInput().Bindings();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (r.action >= Action::Count) continue;
    const bool waiting = static_cast<int>(i) == waitingRow_;
    if (UiText* t = r.key.Get()) t->SetText(waiting && !waitingPad_ ? "PRESS A KEY…" : Upper(bindings.KeysText(r.action)));
    if (UiText* t = r.pad.Get()) t->SetText(waiting && waitingPad_ ? "PRESS A BUTTON…" : Upper(bindings.PadsText(r.action)));
  }
  if (UiText* s = status.Get()) s->SetText(line_);
  shownVersion_ = bindings.Version();
  dirty_ = false;
}
