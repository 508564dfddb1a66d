/*
 * Works out the sky, sun and night for the vehicle's distance along the run and hands them to the
 * camera and headlights. OnCreate applies the light at world z 0 before there is a vehicle to
 * follow. After that each late frame fits headlights if the vehicle is a new one, then turns its z
 * into a distance, blends the two keys around it and applies the result. LightAt needs the keys
 * sorted by rising distance.
 */
#include "run/time_of_day.h"

#include <cmath>

#include "core/camera.h"
#include "core/engine.h"
#include "core/light.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace Brixvale {

namespace {
// Eased, so that the light neither starts nor stops changing with a jolt.
float Ease(float t) {
  t = Maths::Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

SkyLight SkyLight::Blend(const SkyLight& a, const SkyLight& b, float t) {
  t = Maths::Clamp01(t);
  SkyLight m;
  m.skyTop = glm::mix(a.skyTop, b.skyTop, t);
  m.skyHorizon = glm::mix(a.skyHorizon, b.skyHorizon, t);
  m.sunColor = glm::mix(a.sunColor, b.sunColor, t);
  m.sunDirection = glm::mix(a.sunDirection, b.sunDirection, t);
  m.ambient = glm::mix(a.ambient, b.ambient, t);
  // Cannot overshoot, as t was clamped above.
  m.night = Maths::LerpUnclamped(a.night, b.night, t);
  return m;
}

// A place at the run's start comes out as startAhead, which sets the hour the run opens at;
// without a controller the start counts as z 0.
float TimeOfDay::DistanceAt(float z) const {
  const BRXGameController* c = BRXGameController::instance.Get();
  const float start = c ? c->StartDistance().z : 0;
  return z - start + startAhead;
}

SkyLight TimeOfDay::LightAt(float distance) const {
  if (keys.empty()) return {};
  // Behind the start it is the start's light.
  const float d = distance <= 0 ? 0 : cycleLength > 0 ? Maths::Repeat(distance, cycleLength) : distance;
  if (d <= keys.front().distance) return keys.front().light;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const SkyKey& a = keys[i];
    const SkyKey& b = keys[i + 1];
    // With keys at 0 and 400, a distance of 100 is 0.25 of the way, eased to about 0.156. Two keys
    // at one distance make a sudden change, not a division by zero, since d is below b but not
    // below a.
    if (d < b.distance) return SkyLight::Blend(a.light, b.light, Ease((d - a.distance) / (b.distance - a.distance)));
  }
  const SkyKey& last = keys.back();
  // The stretch after the last key leads back to the first: with a cycle of 1000 and the last key
  // at 800, 900 is halfway. A cycle ending at or before the last key has no such stretch to divide
  // by.
  if (cycleLength <= last.distance) return last.light;
  return SkyLight::Blend(last.light, keys.front().light, Ease((d - last.distance) / (cycleLength - last.distance)));
}

Light* TimeOfDay::Headlight(int index) const {
  return index >= 0 && index < 2 ? headlights_[index].Get() : nullptr;
}

void TimeOfDay::OnCreate() { Apply(LightAt(DistanceAt(0))); }

void TimeOfDay::OnLateFrame() {
  const BRXGameController* c = BRXGameController::instance.Get();
  const BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (!player) return;
  SceneObject& vehicle = player->Owner();
  // Before Apply, so new headlights get the night's brightness in the same frame.
  if (litVehicle_.Get() != &vehicle) FitHeadlights(vehicle);
  Apply(LightAt(DistanceAt(vehicle.Position().z)));
}

void TimeOfDay::Apply(const SkyLight& light) {
  current_ = light;
  if (Camera* camera = lens.Get()) {
    camera->skyTop = light.skyTop;
    camera->skyHorizon = light.skyHorizon;
    camera->sunColor = light.sunColor;
    camera->sunDirection = light.sunDirection;
    camera->ambientColor = light.ambient;
  }
  for (const auto& h : headlights_)
    if (Light* l = h.Get()) l->intensity = light.night * headlightIntensity;
}

// Once per vehicle: the run drives one, so this happens on its first frame.
void TimeOfDay::FitHeadlights(SceneObject& vehicle) {
  // The lamps of a former vehicle go first, as their references are about to be overwritten.
  for (auto& h : headlights_)
    if (Light* l = h.Get()) l->Owner().GetEngine().Destroy(l->Owner());
  for (int i = 0; i < 2; ++i) {
    SceneObject& lamp = vehicle.GetScene().CreateObject(i == 0 ? "HeadlightLeft" : "HeadlightRight", &vehicle);
    // headlightAt.x is the distance from the middle line, mirrored for the left lamp.
    lamp.SetLocalPosition({i == 0 ? -headlightAt.x : headlightAt.x, headlightAt.y, headlightAt.z});
    Light& light = lamp.Add<Light>();
    light.color = headlightColor;
    light.range = headlightRange;
    light.intensity = 0;
    headlights_[i] = light;
  }
  litVehicle_ = vehicle;
}

}  // namespace Brixvale
