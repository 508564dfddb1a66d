// Scheduler — the engine's delayed named calls and resumable routines (step 5 of a frame).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/frame_time.h"
#include "core/named_op.h"
#include "core/routine.h"

class Behaviour;

class Scheduler {
 public:
  explicit Scheduler(const FrameTime& time) : time_(time) {
    invokes_.reserve(512);  // a street's worth of removal timers and groans
    held_.reserve(64);
    routines_.reserve(64);
  }
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // [SECTION] delayed named calls
  // Runs op on target once delay seconds of scaled time have passed; every > 0 repeats it.
  void Invoke(Behaviour& target, const NamedOp& op, float delay, float every = 0);
  void CancelInvokes(Behaviour& target);                          // every pending call of target
  void CancelInvoke(Behaviour& target, std::string_view name);    // pending calls of one name
  bool IsInvoking(const Behaviour& target, std::string_view name) const;
  void RunDueInvokes();                                           // due calls, earliest first

  // [SECTION] routines
  void Start(Behaviour& owner, Routine routine);  // runs it up to its first wait
  void Stop(Behaviour& owner);                    // ends every routine of owner
  bool HasRoutines(const Behaviour& owner) const;
  void ResumeDue();                               // routines whose wait is over

  // Drops everything of a behaviour that is going away.
  void Forget(Behaviour& b) {
    CancelInvokes(b);
    Stop(b);
  }

  const FrameTime& Time() const { return time_; }
  std::size_t PendingInvokes() const { return invokes_.size() + held_.size(); }
  std::size_t RunningRoutines() const;

 private:
  struct PendingCall {
    Behaviour* target;
    const NamedOp* op;
    double due;
    double every;
    std::uint64_t seq;
  };
  struct Running {
    Routine::Handle handle;
    Behaviour* owner;
    bool active;     // resuming right now
    bool cancelled;  // to be destroyed once it suspends
  };
  void Insert(const PendingCall& call);
  static bool Later(const PendingCall& a, const PendingCall& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
  bool IsDue(const Routine::promise_type& p) const;
  void Step(std::size_t index);  // resume one routine and settle it

  const FrameTime& time_;
  // A heap, earliest (due, seq) on top: taking the next due call or adding one costs a few swaps
  // however many are pending (a late street holds thousands).
  std::vector<PendingCall> invokes_;
  std::vector<PendingCall> held_;  // due, but scheduled during this frame's calls
  std::vector<Running> routines_;
  std::uint64_t nextSeq_ = 0;
  bool compact_ = false;
};
