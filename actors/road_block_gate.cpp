#include "actors/road_block_gate.h"

#include <array>
#include <cmath>

#include "core/collider.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "run/brx_player.h"
#include "run/game_over_override.h"

namespace {

// Half of what an object's collider takes across the street.
float HalfWidth(const SceneObject& o, float fallback) {
  const Collider* c = o.Get<Collider>();
  return c ? c->HalfWidth() : fallback;
}

struct Span {
  float lo, hi;  // vehicle centres between these would touch a block
};

}  // namespace

void RoadBlockGate::OnEnable() {
  DistanceGate::OnEnable();
  if (Owner().ActiveSelf()) KeepALaneOpen();
}

void RoadBlockGate::OnStart() {
  DistanceGate::OnStart();
  if (Owner().ActiveSelf()) KeepALaneOpen();
}

void RoadBlockGate::KeepALaneOpen() {
  if (!ClosesTheRoad()) return;
  Log::Info("road block left out: it would close the last open lane");
  Owner().SetActive(false);
}

bool RoadBlockGate::ClosesTheRoad() const {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  if (!c) return false;
  const Brixvale::BRXPlayer* player = c->GetPlayer();
  const float vehicleHalf = player ? HalfWidth(player->Owner(), 0.75f) : 0.75f;
  const float edge = c->streetEdge;  // the vehicle's centre stays within ±edge

  // The spans the blocks of this row shut, this one first. The pool holds a handful of blocks;
  // one row never holds more than these.
  std::array<Span, 16> spans;
  std::size_t count = 0;
  const SceneObject& self = Owner();
  auto shut = [&](const SceneObject& block) {
    const float reach = HalfWidth(block, 0.85f) + vehicleHalf + room;
    spans[count++] = {block.Position().x - reach, block.Position().x + reach};
  };
  shut(self);
  if (const SceneObject* street = self.Parent()) {
    for (int i = 0; i < street->ChildCount() && count < spans.size(); ++i) {
      const SceneObject* other = street->Child(i);
      if (!other || other == &self || !other->ActiveInHierarchy() || !other->Get<Brixvale::GameOverOverride>()) continue;
      if (std::fabs(other->Position().z - self.Position().z) >= rowDepth) continue;
      shut(*other);
    }
  }

  // Walk across the street from the left edge, over every span that covers where the walk stands;
  // a place no span covers is a way through.
  float at = -edge;
  while (at <= edge) {
    float next = at;
    for (std::size_t i = 0; i < count; ++i)
      if (spans[i].lo <= at && spans[i].hi > next) next = spans[i].hi;
    if (next == at) return false;
    at = next;
  }
  return true;
}
