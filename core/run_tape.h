// RunTape — the run's record and its playback, and the one place the run reads its controls from.
//
// [SECTION] controls   what the run's behaviours read instead of Input
// [SECTION] runs       which scene is a run, queued replays, speed, the end of a replay
// [SECTION] files      where the last and the best run are kept
// [SECTION] engine     the hooks Engine::Tick and the event system call
//
// A scene whose builder calls MarkRunScene is a run. When it takes over, the tape seeds the run's
// own random stream (Engine::RunRng) and either records — from the launch's generator, with every
// saved value and the engine's clocks as the run found them — or, when a replay was queued, plays
// the replay back: the seed, the clocks and a memory-only copy of the saved values come from the
// file (swapped in for the replay, the real store swapped back after it), and each frame's time
// step and time hold, the controls and the presses on the run's on-screen buttons come from the
// file instead of the devices. What is recorded is what the controls produced (named buttons, the
// steering axis, buttons pressed by path, rewards granted by name), never pointer positions, so a
// replay plays the same in a window of any size and headless.
//
// Recording allocates nothing per frame in steady state (its lists are reserved and run-length
// encoded); the files are written on the engine's file worker after the run scene is left.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_worker.h"
#include "core/ref.h"
#include "core/replay_file.h"

class Engine;
class SavedPrefs;
class Scene;
class SceneObject;
class UiButton;

class RunTape {
 public:
  explicit RunTape(Engine& engine);
  ~RunTape();
  RunTape(const RunTape&) = delete;
  RunTape& operator=(const RunTape&) = delete;

  // [SECTION] controls
  // Live and while recording these read Input; while a replay plays they read the file.
  static constexpr std::array<std::string_view, 6> kButtons = {"Submit", "Cancel", "Fire1", "Fire2", "Fire3", "Jump"};
  static constexpr std::string_view kAxis = "Horizontal";
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  float GetAxis(std::string_view name) const;     // smoothed
  float GetAxisRaw(std::string_view name) const;
  bool SubmitTaken() const;                       // a focused control took this frame's Submit

  // [SECTION] runs
  // The rules (tuning) the game's runs play under, from the game's content: every recording names
  // them, and a file of other rules (or of none) is refused, RefusedAsOtherRules() saying so.
  void SetRules(std::int32_t rules) { rules_ = rules; }
  std::int32_t Rules() const { return rules_; }
  void MarkRunScene(Scene& scene);        // from the run scene's builder
  SavedPrefs& RunPrefs();                 // what the run's builder reads: a replay's own values
  void QueuePlayback(ReplayFile file);    // the next run scene plays it
  // Reads and checks the file off the frame; once it is ready the scene runScene loads and plays
  // it, or, refused, a log line says why and Refusal() keeps it for the screen that asked.
  // mustBe: when given, a file of another run (another score or distance) is refused too, and
  // RefusedAsAnotherRun() says so: the best run's file once the table came from elsewhere.
  struct RunResult {
    int score = 0;
    float distance = 0;
  };
  void WatchFile(std::filesystem::path path, std::string runScene, std::optional<RunResult> mustBe = std::nullopt);
  bool Fetching() const { return fetch_ != nullptr; }
  const std::string& Refusal() const { return refusal_; }
  bool RefusedAsAnotherRun() const { return anotherRun_; }
  bool RefusedAsOtherRules() const { return otherRules_; }
  void QueuePlaybackOfLast();             // the next run scene plays the run now ending
  bool Recording() const { return mode_ == Mode::Recording; }
  bool Playing() const { return mode_ == Mode::Playing; }   // also once the replay has ended
  bool Ended() const { return mode_ == Mode::Playing && ended_; }
  std::uint32_t Frame() const { return frame_; }            // frames of the run so far
  const ReplayFile* Playback() const { return Playing() ? &play_ : nullptr; }
  const std::optional<ReplayFile>& LastRecorded() const { return last_; }  // the last run recorded
  // How the run stands as it is left, for the file (the run controller tells): how it ended
  // (empty: it never scored, and is not kept), its score, distance, vehicle and weapon.
  void NoteResult(std::string_view cause, int score, float distance, int vehicle, int weapon);
  void SetSpeed(int framesPerTick);       // 1, 2 or 4 frames of the replay per frame shown
  int Speed() const { return speed_; }
  void SkipToEnd();                       // the rest of the replay as fast as it goes
  void Leave();                           // the replay's own scene loads are allowed from now on
  void Restart();                         // plays the same replay again from its first frame

  // [SECTION] files
  void SetFolder(std::filesystem::path folder);   // empty: no files (memory-only stores, tests)
  const std::filesystem::path& Folder() const { return folder_; }
  void FlushFiles();                               // waits for the worker (tools, tests, leaving)

  // [SECTION] engine (Engine::Tick, EventSystem, the advert glue)
  int FramesThisTick() const;                      // frames Tick runs before it draws
  void BeginFrame(float& realDeltaSeconds);        // step 0: a replay sets the time step and hold
  void SceneLeaving(Scene& old);                   // after the old scene's destroy steps
  void SceneTakingOver(Scene& next);               // before the new scene's creation steps
  void BeforeWidgets();                            // step 4: a replay presses this frame's buttons
  void EndFrame();                                 // after the late frame
  bool AllowsLoad() const { return !Playing() || leaving_; }
  bool TakesRealInput(const SceneObject* widget) const;  // false for the run's own widgets in a replay
  void SetLiveRoot(SceneObject* root);             // the replay's own controls, which the player uses
  void RecordWidget(UiButton& button, ReplayFile::EventKind kind);
  // An advert's reward granted on target (ReplayFile::kRewardCall with its kind), to grant again.
  void RecordReward(SceneObject& target, int kind);

 private:
  enum class Mode { Off, Recording, Playing };
  void StartRecording();
  void FinishRecording();
  void DropRecording();
  void StartPlayback(ReplayFile file);
  void StopPlayback();
  static std::unique_ptr<SavedPrefs> CopyOf(const ReplayFile& file);
  void SyncHold(bool held);
  const ReplayFile::Controls* PlayControls() const;
  static int ButtonBit(std::string_view name);
  static std::string PathOf(const SceneObject& object);
  SceneObject* FindPath(std::string_view path) const;
  void Apply(const ReplayFile::Event& e);

  Engine& engine_;
  Mode mode_ = Mode::Off;
  Scene* runScene_ = nullptr;      // marked by its builder, until it takes over
  Scene* liveScene_ = nullptr;     // the run being recorded or played
  std::optional<ReplayFile> queued_;
  bool queuedLast_ = false;

  // recording
  ReplayFile rec_;
  std::optional<ReplayFile> last_;
  float tickSeconds_ = 0;
  bool tickHeld_ = false;

  // playback
  ReplayFile play_;
  std::size_t stepAt_ = 0, controlAt_ = 0, eventAt_ = 0;
  std::uint32_t stepLeft_ = 0, controlLeft_ = 0;
  bool ended_ = false, leaving_ = false, holding_ = false;
  int speed_ = 1;
  bool skipping_ = false;
  SavedPrefs* realPrefs_ = nullptr;
  std::unique_ptr<SavedPrefs> copy_, pendingCopy_;
  Ref<SceneObject> liveRoot_;

  struct Fetched {
    std::optional<ReplayFile> file;
    std::string why;  // when refused
    bool otherRules = false;
  };
  void TakeFetch();
  std::shared_ptr<FileTask<Fetched>> fetch_;
  std::string fetchScene_, refusal_;
  std::optional<RunResult> fetchMustBe_;
  bool anotherRun_ = false, otherRules_ = false;
  std::int32_t rules_ = ReplayFile::kNoRules;

  std::uint32_t frame_ = 0;
  std::filesystem::path folder_;
};
