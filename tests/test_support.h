// Small fixtures shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/collider.h"
#include "core/engine.h"
#include "core/event_system.h"
#include "core/log.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "platform/headless/headless_media.h"

// An engine ticking fixed 60 Hz frames, with a recording media backend.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { engine.SetMedia(&media); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
  }
  SceneObject& Make(const char* name, SceneObject* parent = nullptr) { return engine.CreateObject(name, parent); }
  // Ticks until a press would reach the widget (see EventSystem::TakesPress): as a player, the
  // tests tap a screen once it has been seen and its guard has run out.
  void TickUntilItTakesPresses(const SceneObject& widget) {
    for (int i = 0; i < 120 && engine.Events() && !engine.Events()->TakesPress(widget); ++i) Tick();
  }

  Engine engine;
  HeadlessMedia media;
};

// Writes "<name>.<step>" into a shared journal for every step it gets.
class Probe : public Behaviour {
 public:
  explicit Probe(std::vector<std::string>* j = nullptr, std::string n = "probe") : journal(j), name(std::move(n)) {}
  std::vector<std::string>* journal;
  std::string name;
  void Note(const char* step) {
    if (journal) journal->push_back(name + "." + step);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnTriggerBegin(Collider&) override { Note("begin"); }
  void OnTriggerEnd(Collider&) override { Note("end"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// Count of entries equal to what.
inline int Count(const std::vector<std::string>& journal, const std::string& what) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), what));
}

// A fresh directory under the test temp dir, removed afterwards.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("brx-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// A shell command's exit code (-1: it did not exit) and what it wrote to its standard output (add
// " 2>&1" to the command for its errors too).
struct CommandResult {
  int code = -1;
  std::string out;
};
inline CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
