// TimeOfDay — the run's light follows the distance driven: day, dusk, night and back again, as
// keys along the street. Each late frame it gives the run's camera the sky, the fog (the horizon's
// colour), the sun and the ambient light of the vehicle's place, and turns the vehicle's headlights
// up as night falls. Between two keys the light blends smoothly, so no frame jumps from the last.
// A single key is a light that holds for the whole run (the night district's).
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"

class Camera;
class Light;
class SceneObject;

namespace Brixvale {

// The light of one time of day.
struct SkyLight {
  Vec4 skyTop{0.35f, 0.55f, 0.85f, 1};
  Vec4 skyHorizon{0.8f, 0.85f, 0.9f, 1};  // the fog's colour too
  Vec3 sunColor{0.85f, 0.8f, 0.72f};
  Vec3 sunDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
  Vec3 ambient{0.42f, 0.45f, 0.52f};
  float night = 0;                          // 0 by day … 1 at night: lamps, lit windows, headlights

  static SkyLight Blend(const SkyLight& a, const SkyLight& b, float t);  // t clamped to 0 … 1
};

struct SkyKey {
  float distance;  // along the run
  SkyLight light;
};

class TimeOfDay : public Behaviour {
 public:
  std::vector<SkyKey> keys;  // by rising distance, the first at 0
  // The light comes round again: past the last key it blends back to the first key's, reached at
  // this distance, and starts over. 0: the last key's light stays.
  float cycleLength = 0;
  // Developers: the run shows as though it had started this far along (later districts, night).
  float startAhead = 0;
  Ref<Camera> lens;  // the run's camera
  // Two headlights, fitted to whichever vehicle the run drives: this far right (mirrored for the
  // other), up and ahead of its origin, ahead of the bonnet so that they light the road.
  Vec3 headlightAt{0.45f, 0.7f, 3.5f};
  Vec3 headlightColor{1, 0.93f, 0.78f};
  float headlightRange = 11;
  float headlightIntensity = 1.6f;  // at full night

  // Distance along the run of a place at world z: from the vehicle's start, plus startAhead.
  float DistanceAt(float z) const;
  SkyLight LightAt(float distance) const;
  const SkyLight& Current() const { return current_; }  // as last given to the camera
  float Night() const { return current_.night; }
  Light* Headlight(int index) const;  // 0 left, 1 right; none before a vehicle drives

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  void Apply(const SkyLight& light);
  void FitHeadlights(SceneObject& vehicle);

  SkyLight current_;
  Ref<SceneObject> litVehicle_;
  Ref<Light> headlights_[2];
};

}  // namespace Brixvale
