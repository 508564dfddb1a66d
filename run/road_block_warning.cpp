/*
 * Finds the nearest tagged block ahead each frame and drives the HUD strip and its text from that
 * one sighting. Look() starts from an empty sighting, so no player, a finished run or no block in
 * reach all end in a hidden strip.
 */
#include "run/road_block_warning.h"

#include <cmath>

#include "core/collider.h"
#include "core/engine.h"
#include "core/scene_object.h"
#include "core/ui_text.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace Brixvale {

namespace {

float HalfWidth(const SceneObject& o) {
  const Collider* c = o.Get<Collider>();
  return c ? c->HalfWidth() : 0.5f;
}

const char* Where(int side) {
  if (side < 0) return "< ON THE LEFT";
  if (side > 0) return "ON THE RIGHT >";
  return "IN YOUR PATH";
}

}  // namespace

void RoadBlockWarning::Look() {
  nearest_ = {};
  const BRXGameController* c = BRXGameController::instance.Get();
  const BRXPlayer* p = c ? c->GetPlayer() : nullptr;
  if (!p || c->isGameOver) return;
  const SceneObject& vehicle = p->Owner();
  const Vec3 at = vehicle.Position();
  GetEngine().FindAllWithTag(tag, blocks_);
  for (const SceneObject* block : blocks_) {
    const float ahead = block->Position().z - at.z;
    // Of blocks 30 and 12 units ahead the one at 12 wins; at equal distance the first found stays.
    if (ahead < 0 || ahead > reach || (nearest_.seen && ahead >= nearest_.ahead)) continue;
    const float dx = block->Position().x - at.x;
    // With half widths of 1.5 and 0.5, an offset of 1.9 is in the path and 2.0 is already beside
    // it.
    const bool inPath = std::fabs(dx) < HalfWidth(*block) + HalfWidth(vehicle);
    nearest_ = {true, ahead, block->Position().x, inPath ? 0 : (dx < 0 ? -1 : 1)};
  }
}

void RoadBlockWarning::OnCreate() { blocks_.reserve(16); }  // more than the pool holds

void RoadBlockWarning::OnFrame() {
  Look();
  SceneObject* shown = strip.Get();
  if (shown && shown->ActiveSelf() != nearest_.seen) shown->SetActive(nearest_.seen);
  // shownSide_ outlasts a hidden strip, as the text still fits a later block on the same side.
  if (!nearest_.seen || nearest_.side == shownSide_) return;
  shownSide_ = nearest_.side;
  if (UiText* t = where.Get()) t->SetText(Where(shownSide_));
}

}  // namespace Brixvale
