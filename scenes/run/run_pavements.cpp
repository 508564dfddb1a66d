// The zombies on the pavements: scenery that lines the street on both sides, kept up by PavementCrowd.
#include "actors/body_animator.h"
#include "actors/pavement_crowd.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/run/zombie_body.h"

using namespace run_tuning;

namespace run_parts {

SceneObject& BuildPavementCrowd(Scene& scene) {
  SceneObject& crowd = scene.CreateObject("PavementCrowd");
  crowd.SetLayer(kLayerScenery);
  auto& keeper = crowd.Add<PavementCrowd>();
  keeper.innerX = kRoadHalfWidth + 0.5f;
  keeper.outerX = kRoadHalfWidth + kPavementWidth - 0.6f;
  keeper.ahead = kPavementCrowdAhead;
  for (int i = 0; i < kPavementZombies; ++i) {
    SceneObject& member = scene.CreateObject("PavementZombie", &crowd);
    member.SetLayer(kLayerScenery);  // no collider: nothing to meet, on a layer that meets nothing
    const auto build = i % 9 == 4 ? zombie_body::Build::Brute : zombie_body::Build::Walker;
    const float scale = build == zombie_body::Build::Brute ? 1.3f : 0.9f + 0.05f * static_cast<float>(i % 5);
    SceneObject& body = zombie_body::BuildBody(member, zombie_body::kZombieLook[(i * 3) % zombie_body::kZombieLooks],
                                               build, scale);
    // Most only sway and reach where they stand; the walkers step out.
    const bool walks = i % 6 == 1 || i % 6 == 4;
    auto& animator = zombie_body::Animate(body, build, walks ? 0.8f : 0.45f);
    if (!walks) animator.stride = 6;
    keeper.members.emplace_back(member);
  }
  return crowd;
}

}  // namespace run_parts
