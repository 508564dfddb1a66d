/*
 * Turns the controller's spawn list into a repeatable sequence of kinds, places one pool copy per
 * kind ahead of the vehicle, then shifts those copies forward as it advances. Fill sets the span,
 * the band and the placed list that KeepAhead and ActiveCount read, so it has to run first. Fixed
 * random seeds keep the layout the same for the same inputs.
 */
#include "bench/street_fill.h"

#include <algorithm>

#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/brx_remove_after_time.h"
#include "run/object_pooler.h"
#include "scenes/run/run_tuning.h"

std::vector<std::string> StreetFill::Kinds(const Brixvale::BRXGameController& controller, int count) {
  std::vector<std::string> pick;
  for (const auto& s : controller.spawnObstacles)
    for (int k = 0; k < s.spawnChance; ++k) pick.push_back(s.spawnName);
  std::vector<std::string> kinds;
  // An empty list must stop here: size() - 1 would wrap below and the modulo would divide by zero.
  if (pick.empty()) return kinds;
  // Shuffled once, so that a short street already mixes kinds instead of taking the first entries.
  Random rng(11);
  for (std::size_t i = pick.size() - 1; i > 0; --i)
    std::swap(pick[i], pick[static_cast<std::size_t>(rng.Range(0, static_cast<int>(i) + 1))]);
  for (int i = 0; i < count; ++i) kinds.push_back(pick[static_cast<std::size_t>(i) % pick.size()]);
  return kinds;
}

bool StreetFill::Fill(Brixvale::ObjectPooler& pool, const Brixvale::BRXGameController& controller, int count) {
  const Brixvale::BRXPlayer* player = controller.GetPlayer();
  const float vehicleZ = player ? player->Owner().Position().z : 0;
  const float from = vehicleZ + kClearance;
  // Denser than a real street at large counts, but spread enough that the copies stay apart.
  span_ = std::max(run_tuning::kSpawnOffset, 0.5f * static_cast<float>(count));
  // A larger street gets a longer band, not a denser crowd: a horde's zombies are no closer at 10000.
  band_ = kMeetBand * std::max(1.0f, static_cast<float>(count / kMeetEvery) / static_cast<float>(kHorde));
  const std::vector<std::string> kinds = Kinds(controller, count);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SceneObject* copy = pool.GetSpecificObject(kinds[i]);
    // Copies placed before this point stay active and listed.
    if (!copy) return false;
    if (auto* timer = copy->Get<Brixvale::BRXRemoveAfterTime>()) timer->removeAfterTime = 1e9f;
    const bool meets = i % kMeetEvery == 0 && copy->Layer() == run_tuning::kLayerZombie;
    const float z = meets ? vehicleZ + kMeetFrom + rng_.Range(0.0f, band_)
                          : from + span_ * (static_cast<float>(i) + rng_.Range(0.0f, 1.0f)) / static_cast<float>(kinds.size());
    // Positioned while still unlisted and before activation, so the copy does not become active at
    // its old place.
    copy->SetPosition({rng_.Range(-run_tuning::kStreetEdge, run_tuning::kStreetEdge), 0, z});
    copy->SetActive(true);
    placed_.push_back({Ref<SceneObject>(*copy), meets});
  }
  return true;
}

void StreetFill::KeepAhead(float vehicleZ) {
  for (const Placed& placed : placed_) {
    SceneObject* o = placed.object.Get();
    if (!o) continue;
    const float clearance = placed.meets ? kMeetFrom : kClearance;
    // For 100 copies the band is 7 (100 / 3 = 33, 33 / 33 = 1); for 10000 it is 707 (3333 / 33 =
    // 101).
    const float step = placed.meets ? band_ : span_;
    Vec3 p = o->Position();
    // Whole steps keep the spacing: with the vehicle at 100 and a band of 7, a zombie at 104 moves
    // to 111.
    if (p.z >= vehicleZ + clearance) continue;
    while (p.z < vehicleZ + clearance) p.z += step;
    o->SetPosition(p);
  }
}

int StreetFill::ActiveCount() const {
  return static_cast<int>(std::count_if(placed_.begin(), placed_.end(), [](const Placed& p) {
    const SceneObject* o = p.object.Get();
    return o && o->ActiveInHierarchy();
  }));
}
