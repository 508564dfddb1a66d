#include "actors/pavement_crowd.h"

#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

float PavementCrowd::VehicleZ() const {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  return player ? player->Owner().Position().z : Owner().Position().z;
}

// Even members line the left pavement, odd ones the right; one in three walks, up or down.
void PavementCrowd::Place(SceneObject& member, int index, float z) {
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  const float x = side * rng_.Range(innerX, outerX);
  const int mood = index % 6;
  float yaw;
  if (mood == 1 || mood == 4)
    yaw = (mood == 1 ? 0.0f : 180.0f) + rng_.Range(-15.0f, 15.0f);  // walking along the pavement
  else
    yaw = (side < 0 ? 90.0f : 270.0f) + rng_.Range(-50.0f, 50.0f);  // standing, facing the street
  member.SetPositionAndRotation({x, 0, z}, Maths::Euler(0, yaw, 0));
}

void PavementCrowd::OnStart() {
  rng_.Seed(seed);
  const float z0 = VehicleZ(), span = ahead + behind;
  const int n = static_cast<int>(members.size());
  for (int i = 0; i < n; ++i)
    if (SceneObject* m = members[static_cast<std::size_t>(i)].Get())
      Place(*m, i, z0 - behind + span * (static_cast<float>(i) + rng_.Value()) / static_cast<float>(n));
}

void PavementCrowd::OnFrame() {
  const float z0 = VehicleZ(), span = ahead + behind, dt = Time().deltaTime;
  for (std::size_t i = 0; i < members.size(); ++i) {
    SceneObject* m = members[i].Get();
    if (!m) continue;
    Vec3 p = m->Position();
    const int mood = static_cast<int>(i) % 6;
    if (mood == 1) p.z += walkSpeed * dt;
    if (mood == 4) p.z -= walkSpeed * dt;
    if (p.z < z0 - behind) {
      // Step in again as far ahead as the crowd reaches, wherever the left-behind one was.
      Place(*m, static_cast<int>(i), p.z + span * (1 + static_cast<float>(static_cast<int>((z0 - behind - p.z) / span))));
      continue;
    }
    if (mood == 1 || mood == 4) m->SetPosition(p);
  }
}
