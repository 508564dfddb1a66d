/*
 * Keeps a run as a list of time steps, controls and events, and feeds such a list back to the
 * engine so the run plays again. A scene is first marked as a run's scene; when it takes over,
 * either a queued replay starts or a new recording does, and its leaving ends both. In each frame
 * BeginFrame sets the time step, BeforeWidgets replays the events and EndFrame records or moves
 * on, all counted by the shared frame_. While a replay plays, the engine's clocks, random stream
 * and saved values are the replay's. File work goes to the engine's file worker and must not touch
 * this object.
 */
#include "core/run_tape.h"

#include <charconv>

#include "core/engine.h"
#include "core/event_system.h"
#include "core/frame_time.h"
#include "core/input.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/whole_file.h"

namespace {
// Room for about eighteen minutes of a window's frames (each has its own time step) before a list
// grows; headless, a whole run.
constexpr std::size_t kReserveFrames = 1 << 16;
constexpr std::size_t kReserveEvents = 4096;
// At 60 frames a second this is ten seconds of play in each tick.
constexpr int kSkipFramesPerTick = 600;
}  // namespace

static_assert(RunTape::kButtons.size() == ReplayFile::kButtons, "one bit of the file's controls per named button");

// A read on the worker, handed over to the main thread at a frame's start.
RunTape::RunTape(Engine& engine) : engine_(engine) {}
RunTape::~RunTape() = default;

// [SECTION] controls -------------------------------------------------------------------------------

int RunTape::ButtonBit(std::string_view name) {
  // The index in kButtons is the bit in held and down, so the order of the names is part of the
  // file form: reordering them would make kept replays press other buttons.
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i] == name) return static_cast<int>(i);
  return -1;
}

const ReplayFile::Controls* RunTape::PlayControls() const {
  // Null once the replay has ended or its controls have run out; the readers below then answer
  // "not pressed" and 0 and do not fall back to the live input.
  if (ended_ || controlAt_ >= play_.controls.size()) return nullptr;
  return &play_.controls[controlAt_];
}

bool RunTape::GetButton(std::string_view name) const {
  if (!Playing()) return engine_.GetInput().GetButton(name);
  const int bit = ButtonBit(name);
  const auto* c = PlayControls();
  // With held = 5 (binary 101) bits 0 and 2 read as held and bit 1 does not. A name outside
  // kButtons gives bit -1, which must be ruled out before the shift.
  return c && bit >= 0 && (c->held >> bit & 1);
}

bool RunTape::GetButtonDown(std::string_view name) const {
  if (!Playing()) return engine_.GetInput().GetButtonDown(name);
  const int bit = ButtonBit(name);
  const auto* c = PlayControls();
  return c && bit >= 0 && (c->down >> bit & 1);
}

float RunTape::GetAxis(std::string_view name) const {
  if (!Playing()) return engine_.GetInput().GetAxis(name);
  const auto* c = PlayControls();
  // Only kAxis is recorded, so in a replay another axis reads 0 whatever the player does.
  return c && name == kAxis ? c->axis : 0.0f;
}

float RunTape::GetAxisRaw(std::string_view name) const {
  if (!Playing()) return engine_.GetInput().GetAxisRaw(name);
  const auto* c = PlayControls();
  return c && name == kAxis ? c->axisRaw : 0.0f;
}

bool RunTape::SubmitTaken() const {
  if (!Playing()) {
    const EventSystem* events = engine_.Events();
    return events && events->SubmitTaken();
  }
  const auto* c = PlayControls();
  return c && c->submitTaken;
}

// [SECTION] runs -------------------------------------------------------------------------------------

void RunTape::MarkRunScene(Scene& scene) {
  runScene_ = &scene;
  // The replay's saved values are made now, for its builder; they take over with its scene, once
  // the scene before has left (and paid into the real store).
  pendingCopy_.reset();
  // A queued file wins over the last run. The last run is copied from rec_ because it is still
  // being recorded here: it moves to last_ only when its scene leaves.
  if (queued_)
    pendingCopy_ = CopyOf(*queued_);
  else if (queuedLast_ && Recording())
    pendingCopy_ = CopyOf(rec_);
}

// Between MarkRunScene and the takeover the engine still has the real store, so what builds the
// new scene must read its saved values through here.
SavedPrefs& RunTape::RunPrefs() { return pendingCopy_ ? *pendingCopy_ : engine_.Prefs(); }

// Starts nothing yet: the file waits in queued_ until a marked scene takes over. StartPlayback
// clears leaving_.
void RunTape::QueuePlayback(ReplayFile file) {
  queued_ = std::move(file);
  queuedLast_ = false;
  leaving_ = true;
}

void RunTape::WatchFile(std::filesystem::path path, std::string runScene, std::optional<RunResult> mustBe) {
  fetchScene_ = std::move(runScene);
  fetchMustBe_ = mustBe;
  refusal_.clear();
  anotherRun_ = otherRules_ = false;
  // The job holds its own copies of the path and the rules and hands back a Fetched, so it shares
  // no member with the main thread. The checks run in order (read, decode, rules) and the first to
  // fail writes why; after success why is empty.
  fetch_ = engine_.Files().Run<Fetched>([path = std::move(path), rules = rules_] {
    Fetched f;
    const auto bytes = WholeFile::Read(path, ReplayFile::kLargestFile);
    if (!bytes) {
      f.why = "there is no replay at " + path.string() + " (or it cannot be read)";
    } else if (!(f.file = ReplayFile::Decode(*bytes, f.why))) {
      f.why = "the replay at " + path.string() + " is refused: " + f.why;
    } else if (std::string other = ReplayFile::RulesRefusal(f.file->rules, rules); !other.empty()) {
      f.why = "the replay at " + path.string() + " is refused: " + other;
      f.otherRules = true;
      // The file decoded well but must not play under these rules; an empty file is what TakeFetch
      // takes as a refusal.
      f.file.reset();
    }
    return f;
  });
}

void RunTape::TakeFetch() {
  // Polled at the start of each frame, so the main thread never waits for the disk.
  if (!fetch_->done) return;
  std::optional<ReplayFile> file = std::move(fetch_->result.file);
  refusal_ = std::move(fetch_->result.why);
  otherRules_ = fetch_->result.otherRules;
  fetch_.reset();
  // Both values are compared exactly: an equal score with a distance that differs in its last bit
  // is another run.
  if (file && fetchMustBe_ && (file->score != fetchMustBe_->score || file->distance != fetchMustBe_->distance)) {
    refusal_ = "the replay kept is of another run (score " + std::to_string(file->score) + ") than the best run (score " +
               std::to_string(fetchMustBe_->score) + ")";
    anotherRun_ = true;
    file.reset();
  }
  if (!file) {
    Log::Error(refusal_);
    return;
  }
  // Queue before loading: MarkRunScene and SceneTakingOver look at queued_ to tell a replay from a
  // new run.
  QueuePlayback(std::move(*file));
  engine_.SetTimeScale(1);
  engine_.LoadScene(fetchScene_);
}

void RunTape::QueuePlaybackOfLast() {
  // A file left in queued_ would be played instead, as it is looked at first.
  queued_.reset();
  queuedLast_ = true;
  leaving_ = true;
}

void RunTape::NoteResult(std::string_view cause, int score, float distance, int vehicle, int weapon) {
  // A later call replaces an earlier one. A run without a cause can still be replayed from memory,
  // but FinishRecording writes no file for it.
  if (!Recording()) return;
  rec_.cause.assign(cause);
  rec_.score = score;
  rec_.distance = distance;
  rec_.vehicle = vehicle;
  rec_.weapon = weapon;
}

// Held to 1 to 8 frames a tick: 0 becomes 1 and 20 becomes 8.
void RunTape::SetSpeed(int framesPerTick) { speed_ = framesPerTick < 1 ? 1 : framesPerTick > 8 ? 8 : framesPerTick; }

void RunTape::SkipToEnd() {
  if (Playing() && !ended_) skipping_ = true;
}

void RunTape::Leave() { leaving_ = true; }

void RunTape::Restart() {
  if (!Playing()) return;
  // Passes a copy, since play_ goes on driving the present scene until the next one takes over.
  QueuePlayback(play_);
}

void RunTape::StartRecording() {
  mode_ = Mode::Recording;
  const FrameTime& t = engine_.time_;
  rec_ = ReplayFile{};
  rec_.rules = rules_;
  // Two 32-bit draws make one 64-bit seed. The run's stream is then seeded from it alone, as
  // StartPlayback does, so both give the same numbers. Which draw lands in the upper half does not
  // matter, because the result itself is stored.
  rec_.seed = (static_cast<std::uint64_t>(engine_.Rng().NextBits()) << 32) | engine_.Rng().NextBits();
  engine_.RunRng().Seed(rec_.seed);
  rec_.time = t.time;
  rec_.unscaledTime = t.unscaledTime;
  rec_.fixedTime = t.fixedTime;
  rec_.physicsCarry = engine_.physicsAccumulator_;
  rec_.fixedDelta = t.fixedDeltaTime;
  rec_.timeScale = t.timeScale;
  rec_.gameTimeScale = engine_.gameTimeScale_;
  rec_.deltaTime = t.frameDeltaTime;
  rec_.unscaledDeltaTime = t.unscaledDeltaTime;
  engine_.Prefs().ForEach([&](const std::string& key, SavedPrefs::Type type, const std::string& text) {
    if (type != SavedPrefs::Type::Unreadable) rec_.prefs.push_back({key, static_cast<std::uint8_t>(type), text});
  });
  rec_.steps.reserve(kReserveFrames);
  rec_.controls.reserve(kReserveFrames);
  rec_.events.reserve(kReserveEvents);
}

void RunTape::FinishRecording() {
  mode_ = Mode::Off;
  // A run that left before its first full frame does not replace the last one.
  if (rec_.steps.empty()) return;
  // Moved before the checks below, so the run can be replayed from memory even when no file is
  // written.
  last_ = std::move(rec_);
  rec_ = ReplayFile{};
  const ReplayFile& done = *last_;
  if (folder_.empty() || done.cause.empty()) return;  // only runs that ended (or were left, "quit") are kept
  std::string bytes = done.Encode();
  if (bytes.size() > ReplayFile::kLargestFile) {  // what could not be read back is not written
    Log::Error("replay: this run's record is too large to keep (", bytes.size(), " bytes)");
    return;
  }
  // The best file follows the best-runs table, the run it ranks first: a run only better than the
  // file (a table restored from elsewhere ranks better ones) does not take its place.
  const auto& rows = engine_.Prefs().BestRunRows();
  // Score and distance must both match the first row; with an empty table no run is the best.
  const bool best = !rows.empty() && rows.front().score == done.score && rows.front().distance == done.distance;
  // The bytes are moved into the job, so a new recording can start while they are written. A
  // failure on "last" is logged and "best" is still tried.
  engine_.Files().Run<bool>([folder = folder_, bytes = std::move(bytes), best] {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    bool ok = WholeFile::Write(folder / "last", bytes, error);
    if (!ok) Log::Error(error);
    if (best) {
      if (!WholeFile::Write(folder / "best", bytes, error)) {
        Log::Error(error);
        ok = false;
      }
    }
    return ok;
  });
}

// A run longer than a replay holds plays on unrecorded; the game-over screen has no replay of it.
void RunTape::DropRecording() {
  Log::Info("replay: this run has gone on for more frames than a replay holds; it is not kept");
  mode_ = Mode::Off;
  rec_ = ReplayFile{};
  // Without this, a replay of the last run would show the run before; with last_ empty,
  // SceneTakingOver records a new run instead.
  last_.reset();
}

// Builds a separate store, so what the replay saves stays out of the player's own. Numbers are
// read with from_chars, which ignores the locale; text that is not a number leaves 0.
std::unique_ptr<SavedPrefs> RunTape::CopyOf(const ReplayFile& file) {
  auto copy = std::make_unique<SavedPrefs>();
  for (const ReplayFile::Pref& p : file.prefs) {
    if (p.type == 0) {
      int v = 0;
      std::from_chars(p.text.data(), p.text.data() + p.text.size(), v);
      copy->SetInt(p.key, v);
    } else if (p.type == 1) {
      float v = 0;
      std::from_chars(p.text.data(), p.text.data() + p.text.size(), v);
      copy->SetFloat(p.key, v);
    } else {
      copy->SetString(p.key, p.text);
    }
  }
  return copy;
}

// Takes the file by value: last_ is passed as a copy and can be replayed again.
void RunTape::StartPlayback(ReplayFile file) {
  mode_ = Mode::Playing;
  play_ = std::move(file);
  stepAt_ = controlAt_ = eventAt_ = 0;
  // stepLeft_ and controlLeft_ count the frames left in the present entry of each list; the two
  // lists advance independently.
  stepLeft_ = play_.steps.empty() ? 0 : play_.steps[0].frames;
  controlLeft_ = play_.controls.empty() ? 0 : play_.controls[0].frames;
  ended_ = leaving_ = skipping_ = false;
  speed_ = 1;
  engine_.RunRng().Seed(play_.seed);
  SyncHold(!play_.steps.empty() && play_.steps[0].held);
  FrameTime& t = engine_.time_;
  t.time = play_.time;
  t.unscaledTime = play_.unscaledTime;
  t.fixedTime = play_.fixedTime;
  t.fixedDeltaTime = play_.fixedDelta;
  t.timeScale = play_.timeScale;
  t.deltaTime = t.frameDeltaTime = play_.deltaTime;
  t.unscaledDeltaTime = play_.unscaledDeltaTime;
  engine_.physicsAccumulator_ = play_.physicsCarry;
  engine_.gameTimeScale_ = play_.gameTimeScale;
  Log::Info("replay: playing ", play_.FrameCount(), " frames (score ", play_.score, ")");
}

void RunTape::StopPlayback() {
  mode_ = Mode::Off;
  SyncHold(false);
  liveRoot_ = nullptr;
  if (copy_) {
    // The real store goes back before the copy is destroyed, or the engine would be left pointing
    // at a dead object.
    engine_.SetPrefs(realPrefs_);
    copy_.reset();
    realPrefs_ = nullptr;
  }
}

void RunTape::SyncHold(bool held) {
  // holding_ remembers whether this class has a hold of its own, so HoldTime and ReleaseTime stay
  // paired: held, held, not held makes one call of each.
  if (held == holding_) return;
  holding_ = held;
  if (held)
    engine_.HoldTime();
  else
    engine_.ReleaseTime();
}

// [SECTION] files ------------------------------------------------------------------------------------

void RunTape::SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

void RunTape::FlushFiles() {
  engine_.Files().WaitIdle();
}

// [SECTION] engine -----------------------------------------------------------------------------------

int RunTape::FramesThisTick() const {
  // An ended replay stands still, so it takes one frame a tick whatever its speed was.
  if (!Playing() || ended_) return 1;
  return skipping_ ? kSkipFramesPerTick : speed_;
}

void RunTape::BeginFrame(float& realDeltaSeconds) {
  if (fetch_) TakeFetch();
  // Step and hold are noted now, before the frame's own code can change the hold; EndFrame records
  // them.
  tickSeconds_ = FrameTime::RealStep(realDeltaSeconds);  // as the engine takes it
  tickHeld_ = engine_.TimeHeld();
  if (!Playing() || ended_) return;
  // The steps decide when a replay ends. It stays in playing mode, with time held and a zero step,
  // until its scene leaves or another takes over.
  if (stepAt_ >= play_.steps.size()) {
    ended_ = true;  // the run stands still where it ended
    skipping_ = false;
    SyncHold(true);
    realDeltaSeconds = 0;
    Log::Info("replay: ended after ", frame_, " frames");
    return;
  }
  const ReplayFile::Step& s = play_.steps[stepAt_];
  realDeltaSeconds = s.seconds;
  SyncHold(s.held);
}

void RunTape::SceneLeaving(Scene& old) {
  if (runScene_ == &old) {  // torn down unseen
    runScene_ = nullptr;
    pendingCopy_.reset();
  }
  // Another scene's leaving does not end the run.
  if (liveScene_ != &old) return;
  liveScene_ = nullptr;
  if (Recording()) FinishRecording();
  if (Playing()) StopPlayback();
}

void RunTape::SceneTakingOver(Scene& next) {
  if (Recording()) FinishRecording();  // a run that never left its scene (a reload of the same run)
  if (Playing()) StopPlayback();
  frame_ = 0;
  // A scene that was not marked is no run: nothing is recorded or played in it.
  if (runScene_ != &next) return;
  runScene_ = nullptr;
  liveScene_ = &next;
  if (pendingCopy_) {
    // The real store is kept for StopPlayback, and the copy goes in before playback starts.
    realPrefs_ = &engine_.Prefs();
    copy_ = std::move(pendingCopy_);
    engine_.SetPrefs(copy_.get());
  }
  if (queued_) {
    ReplayFile file = std::move(*queued_);
    queued_.reset();
    StartPlayback(std::move(file));
  } else if (queuedLast_) {
    queuedLast_ = false;
    if (last_)
      StartPlayback(*last_);
    else
      StartRecording();
  } else {
    StartRecording();
  }
}

void RunTape::BeforeWidgets() {
  // Several events can share a frame, hence the loop. It relies on ascending frames, which
  // recording gives because frame_ only grows during a run: with events at 10, 10 and 42, frame 10
  // applies two and the third waits.
  if (!Playing() || ended_) return;
  while (eventAt_ < play_.events.size() && play_.events[eventAt_].frame == frame_) Apply(play_.events[eventAt_++]);
}

void RunTape::EndFrame() {
  if (Recording()) {
    // A frame equal to the last entry only raises its count: steps of 0.016, 0.016 and 0.017
    // become 0.016 for 2 frames and 0.017 for 1.
    ReplayFile::Step step{tickSeconds_, tickHeld_, 1};
    if (!rec_.steps.empty() && rec_.steps.back().seconds == step.seconds && rec_.steps.back().held == step.held &&
        rec_.steps.back().frames < UINT32_MAX)
      ++rec_.steps.back().frames;
    else
      rec_.steps.push_back(step);
    // A button on bit 0 held for 30 frames gives two entries: held 1, down 1 for one frame, then
    // held 1, down 0 for 29.
    const Input& in = engine_.GetInput();
    ReplayFile::Controls c;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
      if (in.GetButton(kButtons[i])) c.held |= static_cast<std::uint16_t>(1u << i);
      if (in.GetButtonDown(kButtons[i])) c.down |= static_cast<std::uint16_t>(1u << i);
    }
    c.submitTaken = SubmitTaken();
    c.axisRaw = in.GetAxisRaw(kAxis);
    c.axis = in.GetAxis(kAxis);
    if (!rec_.controls.empty() && rec_.controls.back().SameAs(c) && rec_.controls.back().frames < UINT32_MAX)
      ++rec_.controls.back().frames;
    else
      rec_.controls.push_back(c);
    // Dropped on reaching the limit, so a kept run has at most kMostFrames - 1 frames.
    if (++frame_ == ReplayFile::kMostFrames) DropRecording();
    return;
  }
  if (!Playing() || ended_) return;
  ++frame_;
  // With entries of 3 and 2 frames, frames 0 to 2 use the first and 3 and 4 the second. After that
  // stepAt_ is past the end, and the next BeginFrame ends the replay.
  if (--stepLeft_ == 0 && ++stepAt_ < play_.steps.size()) stepLeft_ = play_.steps[stepAt_].frames;
  if (--controlLeft_ == 0 && ++controlAt_ < play_.controls.size()) controlLeft_ = play_.controls[controlAt_].frames;
}

bool RunTape::TakesRealInput(const SceneObject* widget) const {
  // In a replay only the live root and what lies below it answer the player; with no live root
  // set, nothing does.
  if (!Playing()) return true;
  const SceneObject* root = liveRoot_.Get();
  for (const SceneObject* o = widget; o && root; o = o->Parent())
    if (o == root) return true;
  return false;
}

void RunTape::SetLiveRoot(SceneObject* root) { liveRoot_ = root; }

void RunTape::RecordWidget(UiButton& button, ReplayFile::EventKind kind) {
  // Only the run's own scene counts. frame_ rises in EndFrame, so the event carries the number of
  // the frame it happened in.
  if (!Recording() || &button.Owner().GetScene() != liveScene_) return;
  rec_.events.push_back({frame_, kind, PathOf(button.Owner()), {}, 0});
}

void RunTape::RecordReward(SceneObject& target, int kind) {
  if (!Recording() || &target.GetScene() != liveScene_) return;
  // Decode holds named calls to these kinds, so one stray reward would make the whole file
  // unreadable.
  if (kind < 0 || kind >= ReplayFile::kRewardKinds) {
    Log::Error("replay: an advert's reward of kind ", kind, " is not one a replay can hold");
    return;
  }
  rec_.events.push_back({frame_, ReplayFile::EventKind::NamedCall, PathOf(target), std::string(ReplayFile::kRewardCall),
                         static_cast<float>(kind)});
}

std::string RunTape::PathOf(const SceneObject& object) {
  // Built from the object upwards: "Collect", then "Wallet/Collect", until the root's name is in
  // front.
  std::string path = object.Name();
  for (const SceneObject* o = object.Parent(); o; o = o->Parent()) path.insert(0, o->Name() + "/");
  return path;
}

SceneObject* RunTape::FindPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (const auto& o : engine_.ActiveScene().Objects()) {
    // Roots can share a name, so a root without the rest of the path is passed over and the next
    // is tried. A path with no slash is the root itself.
    if (o->Parent() || o->Name() != root) continue;
    if (slash == std::string_view::npos) return o.get();
    if (SceneObject* found = o->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void RunTape::Apply(const ReplayFile::Event& e) {
  SceneObject* target = FindPath(e.path);
  // A missing object is logged and its event skipped; the replay goes on.
  if (!target) {
    Log::Error("replay: no object ", e.path, " at frame ", e.frame);
    return;
  }
  // Handled before the button lookup, as the target of a named call need not be a button.
  if (e.kind == ReplayFile::EventKind::NamedCall) {
    engine_.SendNamedCall(*target, e.op, e.number);
    return;
  }
  UiButton* b = target->Get<UiButton>();
  if (!b) {
    Log::Error("replay: ", e.path, " is not a button");
    return;
  }
  switch (e.kind) {
    case ReplayFile::EventKind::Press: b->Press(); break;
    case ReplayFile::EventKind::Release: b->Release(false); break;
    case ReplayFile::EventKind::ReleaseClick: b->Release(true); break;
    case ReplayFile::EventKind::Click: b->Click(); break;
    default: break;
  }
}
