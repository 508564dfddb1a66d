/*
 * Keeps delayed calls in a heap ordered by due time and routines in a list, and runs those the
 * frame clock says are ready. Invoke queues a call and RunDueInvokes takes it out; Start runs a
 * routine to its first suspension, where the awaiter notes in the promise what it waits for, and
 * ResumeDue tests that note. Calls and routines may add or cancel others while they run, so
 * nothing here holds a reference into a list across such a call.
 */
#include "core/scheduler.h"

#include <algorithm>
#include <exception>

#include "core/behaviour.h"
#include "core/log.h"
#include "core/scene_object.h"

void Routine::promise_type::unhandled_exception() {
  // Rethrown only to sort it by type; it ends here, so resume() returns to Step normally and the
  // other routines go on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine ended by an exception: ", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Seconds;
  p.resumeAt = p.scheduler->Time().time + static_cast<double>(seconds);
  // With the frame noted too, a wait of 0 seconds still gives up the rest of this frame: begun in
  // frame 10, it resumes in 11 at the earliest.
  p.waitFrame = p.scheduler->Time().frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Frame;
  p.waitFrame = p.scheduler->Time().frameCount;
}

void SuspendUntil(Routine::Handle h, const Pending* operation) noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Until;
  p.until = operation;
  p.waitFrame = p.scheduler->Time().frameCount;
}

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

// [SECTION] delayed named calls ----------------------------------------------------------------

void Scheduler::Insert(const PendingCall& call) {
  invokes_.push_back(call);
  std::push_heap(invokes_.begin(), invokes_.end(), Later);
}

// Target and op are kept by address, so both must outlive the pending call.
void Scheduler::Invoke(Behaviour& target, const NamedOp& op, float delay, float every) {
  Insert({&target, &op, time_.time + static_cast<double>(delay), static_cast<double>(every), nextSeq_++});
}

void Scheduler::CancelInvokes(Behaviour& target) {
  std::erase_if(held_, [&](const PendingCall& c) { return c.target == &target; });
  // Erasing breaks the heap order, so it is rebuilt, but only when something went; held_ is a
  // plain list.
  if (std::erase_if(invokes_, [&](const PendingCall& c) { return c.target == &target; }) > 0)
    std::make_heap(invokes_.begin(), invokes_.end(), Later);
}

void Scheduler::CancelInvoke(Behaviour& target, std::string_view name) {
  std::erase_if(held_, [&](const PendingCall& c) { return c.target == &target && c.op->name == name; });
  if (std::erase_if(invokes_, [&](const PendingCall& c) { return c.target == &target && c.op->name == name; }) > 0)
    std::make_heap(invokes_.begin(), invokes_.end(), Later);
}

bool Scheduler::IsInvoking(const Behaviour& target, std::string_view name) const {
  const auto of = [&](const PendingCall& c) { return c.target == &target && c.op->name == name; };
  return std::any_of(invokes_.begin(), invokes_.end(), of) || std::any_of(held_.begin(), held_.end(), of);
}

void Scheduler::RunDueInvokes() {
  // Calls scheduled while this runs wait for the next frame, even with no delay: held aside, the
  // older ones run in the same order as without them.
  const std::uint64_t limit = nextSeq_;
  held_.clear();
  while (!invokes_.empty() && invokes_.front().due <= time_.time) {
    std::pop_heap(invokes_.begin(), invokes_.end(), Later);
    // Copied out and popped before it runs, since the op may itself add to invokes_ or cancel from
    // it.
    const PendingCall call = invokes_.back();
    invokes_.pop_back();
    if (call.seq >= limit) {
      held_.push_back(call);
      continue;
    }
    // Queued before the call, so that the op can cancel its own repeat. The next due time counts
    // from the last one, so lateness does not add up: due 1.0, every 0.5, at time 2.0 runs once,
    // and the repeat due at 1.5 has a fresh seq and is held for the next frame.
    if (call.every > 0) Insert({call.target, call.op, call.due + call.every, call.every, nextSeq_++});
    if (!call.target->Removed()) call.op->call(*call.target, 0);
  }
  for (const PendingCall& call : held_) Insert(call);
}

// [SECTION] routines ---------------------------------------------------------------------------

void Scheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  // Set before the first resume, as the awaiters read the clock through it.
  h.promise().scheduler = this;
  routines_.push_back({h, &owner, false, false});
  Step(routines_.size() - 1);
}

void Scheduler::Step(std::size_t index) {
  routines_[index].active = true;
  Routine::Handle h = routines_[index].handle;
  h.promise().wait = Routine::promise_type::Wait::None;
  h.resume();
  Running& r = routines_[index];  // the list may have grown while it ran
  r.active = false;
  // A routine stopped while it runs cannot be destroyed under itself, so Stop only marks it and it
  // goes here. The emptied slot stays, keeping the indices valid until ResumeDue compacts.
  if (h.done() || r.cancelled) {
    h.destroy();
    r.handle = {};
    compact_ = true;
  }
}

void Scheduler::Stop(Behaviour& owner) {
  for (auto& r : routines_) {
    if (r.owner != &owner || !r.handle) continue;
    if (r.active) {
      r.cancelled = true;
    } else {
      r.handle.destroy();
      r.handle = {};
      compact_ = true;
    }
  }
}

bool Scheduler::HasRoutines(const Behaviour& owner) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const Running& r) { return r.owner == &owner && r.handle && !r.cancelled; });
}

std::size_t Scheduler::RunningRoutines() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const Running& r) { return r.handle && !r.cancelled; }));
}

bool Scheduler::IsDue(const Routine::promise_type& p) const {
  using W = Routine::promise_type::Wait;
  switch (p.wait) {
    case W::Seconds: return time_.frameCount > p.waitFrame && time_.time >= p.resumeAt;
    case W::Frame: return time_.frameCount > p.waitFrame;
    case W::Until: return time_.frameCount > p.waitFrame && p.until && p.until->IsDone();
    case W::None: return false;
  }
  return false;
}

void Scheduler::ResumeDue() {
  // Counted up front: a routine started during this pass has had its first step in Start and waits
  // for a later pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!routines_[i].handle || routines_[i].cancelled) continue;
    if (IsDue(routines_[i].handle.promise())) Step(i);
  }
  if (compact_) {
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
    compact_ = false;
  }
}
