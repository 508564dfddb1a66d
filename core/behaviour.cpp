/*
 * Forwards a behaviour's calls to the engine reached through its owner, so these calls need an
 * attached behaviour. Scheduling by name passes one check first: InvokableOp looks the name up in
 * the class's NamedOps and accepts an operation without a parameter; otherwise it logs an error
 * and nothing is queued. Cancelling and asking skip that check and hand the name to the scheduler
 * as it is.
 */
#include "core/behaviour.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "core/scheduler.h"

Behaviour::Behaviour() { behaviour_ = this; }

// The result points into the span that NamedOps returns, so an override must hand out storage that
// outlives the call, such as a static table.
const NamedOp* Behaviour::FindOp(std::string_view name) const {
  for (const NamedOp& op : NamedOps())
    if (op.name == name) return &op;
  return nullptr;
}

const FrameTime& Behaviour::Time() const { return GetEngine().Time(); }
Input& Behaviour::GetInput() const { return GetEngine().GetInput(); }
Random& Behaviour::Rng() const { return GetEngine().Rng(); }
Random& Behaviour::RunRng() const { return GetEngine().RunRng(); }

namespace {
const NamedOp* InvokableOp(const Behaviour& b, std::string_view name) {
  const NamedOp* op = b.FindOp(name);
  if (!op) {
    Log::Error("delayed call '", name, "': no such operation on '", b.Owner().Name(), "'");
    return nullptr;
  }
  if (op->param != NamedOp::Param::None) {
    Log::Error("delayed call '", name, "' on '", b.Owner().Name(), "' takes a parameter; not scheduled");
    return nullptr;
  }
  return op;
}
}  // namespace

void Behaviour::Invoke(std::string_view name, float delay) {
  if (const NamedOp* op = InvokableOp(*this, name)) GetEngine().GetScheduler().Invoke(*this, *op, delay);
}

void Behaviour::InvokeRepeating(std::string_view name, float first, float every) {
  // An interval of 0 or less falls back to a single call: first 2, every 0 becomes Invoke(name,
  // 2).
  if (every <= 0) {
    Log::Error("repeating call '", name, "' needs a positive interval; scheduled once");
    Invoke(name, first);
    return;
  }
  if (const NamedOp* op = InvokableOp(*this, name)) GetEngine().GetScheduler().Invoke(*this, *op, first, every);
}

void Behaviour::CancelInvokes() { GetEngine().GetScheduler().CancelInvokes(*this); }
void Behaviour::CancelInvoke(std::string_view name) { GetEngine().GetScheduler().CancelInvoke(*this, name); }
bool Behaviour::IsInvoking(std::string_view name) const { return GetEngine().GetScheduler().IsInvoking(*this, name); }

void Behaviour::StartRoutine(Routine routine) {
  // Enabled() is not part of the test: a disabled behaviour on an active object still gets its
  // routine started.
  if (Removed() || !Owner().ActiveInHierarchy()) {
    Log::Error("routine not started: '", Owner().Name(), "' is inactive");
    return;
  }
  GetEngine().GetScheduler().Start(*this, std::move(routine));
}

void Behaviour::StopRoutines() { GetEngine().GetScheduler().Stop(*this); }

void Behaviour::RemoveFromObject() { GetEngine().RemoveComponent(*this); }
