// The six vehicles of the garage, each with its own tuning and look.
#include "core/animator_ref.h"
#include "core/audio_player.h"
#include "core/collider.h"
#include "core/particle_emitter.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "combat/rotate_wheels.h"
#include "menu/add_audio_source.h"
#include "run/brx_player.h"
#include "run/engine_sound.h"
#include "run/road_block_crash.h"
#include "run/timed_destroy.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using namespace run_tuning;
using kit::Rgb;
using Mesh = MeshRenderer::Mesh;

namespace {

// Each wheel is a pivot turning about its own x (the axle), holding the tyre and a hub.
void Wheels(SceneObject& body, Vec3 size, float radius, std::vector<Ref<SceneObject>>& out) {
  // The pivots lie in the planes of the body's sides, so half of each tyre's width stands out. For
  // the van, z is 2.4 * 0.34 = 0.816, which puts the axles 1.632 apart.
  const float x = size.x * 0.5f;
  const float z = size.z * 0.34f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      SceneObject& pivot = body.GetScene().CreateObject("Wheel", &body);
      // With the centre one radius up, the tyre just touches y = 0, whatever the wheel size.
      pivot.SetLocalPosition({sx * x, radius, sz * z});
      // A cylinder stands along y; the quarter turn about z lays it along the axle. The turn is on
      // the tyre and not on the pivot, whose own axes must stay straight for the spin.
      kit::Shape(pivot, "Tyre", Mesh::Cylinder, {0, 0, 0}, {radius * 2, 0.28f, radius * 2}, Rgb(0.08f, 0.08f, 0.08f))
          .SetLocalEulerAngles({0, 0, 90});
      // The hub's outer face is at 0.16, just past the tyre's at 0.14, so it is not swallowed.
      // Being oblong rather than round, it also makes the turning visible.
      kit::Box(pivot, "Hub", {sx * 0.15f, 0, 0}, {0.02f, radius * 0.9f, radius * 0.35f}, Rgb(0.6f, 0.6f, 0.62f));
      out.emplace_back(pivot);
    }
}

// What the chase camera sees of a vehicle: the rear window, tail lights at the corners, a high
// brake light, and bumpers at both ends. window.y 0 means an open body without a rear window.
struct Rear {
  // The vehicle looks along +z, so this is negative. It may differ from half the tuned length: the
  // van's shell ends at -1.17, not at -1.2.
  float z;        // the back face
  float lights;   // height of the tail lights
  Vec2 window;    // size of the rear window
  float windowY;  // its centre height
};

void RearAndBumpers(SceneObject& body, Vec3 s, float floor, const Rear& r, Vec4 glass) {
  const Vec4 red = Rgb(0.95f, 0.08f, 0.06f);
  const Vec4 bumper = Rgb(0.12f, 0.12f, 0.13f);
  // Emissive, so the lamps keep their colour when the street is dark.
  auto lamp = [&](const char* name, Vec3 at, Vec3 size, Vec4 color) {
    kit::Box(body, name, at, size, color).Get<MeshRenderer>()->emissive = true;
  };
  for (float sx : {-1.0f, 1.0f}) {
    // The lamp is 0.04 deep and set back by 0.02, so it starts flush at the back face and stands
    // out behind it.
    lamp("TailLight", {sx * s.x * 0.38f, r.lights, r.z - 0.02f}, {0.2f, 0.14f, 0.04f}, red);
    lamp("Reflector", {sx * s.x * 0.38f, floor + 0.08f, r.z - 0.1f}, {0.12f, 0.05f, 0.03f}, Rgb(0.85f, 0.25f, 0.05f));
  }
  // Of the six looks, the prison bus alone passes a window here. The van, SUV and hot rod build
  // their own rear glass and leave the size at zero, which also keeps their brake light level with
  // the tail lights.
  if (r.window.y > 0) {
    kit::Box(body, "RearWindow", {0, r.windowY, r.z - 0.015f}, {r.window.x, r.window.y, 0.03f}, glass);
    // Sits 0.05 above the window's upper edge. For the bus, that is 1.827 + 0.288 + 0.05 = 2.165,
    // still below the shell's top at 2.295.
    lamp("BrakeLight", {0, r.windowY + r.window.y * 0.5f + 0.05f, r.z - 0.02f}, {0.34f, 0.05f, 0.03f}, red);
  } else {
    lamp("BrakeLight", {0, r.lights, r.z - 0.02f}, {0.3f, 0.06f, 0.03f}, red);
  }
  // The bumper's underside is level with the body's floor. It follows r.z, so it stays attached to
  // a body that ends short of the tuned length.
  kit::Box(body, "RearBumper", {0, floor + 0.08f, r.z - 0.06f}, {s.x * 1.03f, 0.16f, 0.14f}, bumper);
  kit::Box(body, "FrontBumper", {0, floor + 0.08f, s.z * 0.5f + 0.05f}, {s.x * 1.03f, 0.16f, 0.14f}, bumper);
}

}  // namespace

namespace run_parts {

// Body and details by vehicle, so that each looks like what its name says.
void BuildVehicleLook(SceneObject& body, int index, std::vector<Ref<SceneObject>>& wheels) {
  // The index is not checked: it must be 0 to 5, in the order of kVehicles, since the cases below
  // rely on the same order.
  const VehicleTuning& v = kVehicles[index];
  const Vec3 s = v.size;
  const float wheel = index == 5 ? 0.45f : 0.34f;
  // The body's underside is a little above the axle: 0.374 for the common wheel, 0.495 for the
  // bus. Heights below are counted from here, so a change of wheel size lifts the whole body with
  // it.
  const float floor = wheel * 1.1f;
  const Vec4 glass = Rgb(0.25f, 0.35f, 0.45f);
  // Each case replaces this with its own back face; a new case has to do the same if its body ends
  // elsewhere.
  Rear rear{-s.z * 0.5f, floor + 0.3f, {0, 0}, 0};
  switch (index) {
    case 0:  // van: one tall box, a short bonnet
      kit::Box(body, "Shell", {0, floor + s.y * 0.5f, -0.15f}, {s.x, s.y, s.z * 0.85f}, v.color);
      kit::Box(body, "Bonnet", {0, floor + s.y * 0.25f, s.z * 0.42f}, {s.x, s.y * 0.5f, s.z * 0.2f}, v.color);
      kit::Box(body, "Windscreen", {0, floor + s.y * 0.72f, s.z * 0.28f}, {s.x * 0.9f, s.y * 0.35f, 0.05f}, glass);
      // The extra 0.02 makes the stripe stand 0.01 proud of the shell on each side; at equal size
      // the two surfaces would flicker against each other.
      kit::Box(body, "Stripe", {0, floor + s.y * 0.45f, -0.15f}, {s.x + 0.02f, 0.12f, s.z * 0.85f + 0.02f}, Rgb(0.2f, 0.5f, 0.8f));
      // Two rear doors with their windows.
      for (float sx : {-1.0f, 1.0f})
        kit::Box(body, "RearWindow", {sx * s.x * 0.22f, floor + s.y * 0.74f, -0.15f - s.z * 0.425f - 0.015f},
                 {s.x * 0.36f, s.y * 0.26f, 0.03f}, glass);
      kit::Box(body, "DoorSeam", {0, floor + s.y * 0.5f, -0.15f - s.z * 0.425f - 0.012f}, {0.03f, s.y * 0.95f, 0.03f},
               Rgb(0.55f, 0.55f, 0.55f));
      rear = {-0.15f - s.z * 0.425f, floor + s.y * 0.3f, {0, 0}, 0};
      break;
    case 1:  // buggy: open frame and roll cage
      // The heights in this case are fixed offsets and ignore s.y, as they do for the hot rod and
      // the muscle car. Changing size.y for these three alters the collider but not the look.
      kit::Box(body, "Tub", {0, floor + 0.2f, 0}, {s.x * 0.8f, 0.35f, s.z}, v.color);
      for (float sx : {-1.0f, 1.0f})
        kit::Box(body, "Cage", {sx * s.x * 0.35f, floor + 0.75f, -0.2f}, {0.08f, 0.8f, 0.08f}, Rgb(0.15f, 0.15f, 0.15f));
      kit::Box(body, "CageTop", {0, floor + 1.15f, -0.2f}, {s.x * 0.78f, 0.08f, 0.9f}, Rgb(0.15f, 0.15f, 0.15f));
      kit::Box(body, "Seat", {0, floor + 0.5f, -0.25f}, {0.5f, 0.4f, 0.45f}, Rgb(0.1f, 0.1f, 0.1f));
      // Turned about x, the wheel's axis points along z, so it hangs flat behind the tub.
      kit::Shape(body, "SpareWheel", Mesh::Cylinder, {0, floor + 0.45f, -s.z * 0.5f - 0.12f}, {0.5f, 0.16f, 0.5f},
                 Rgb(0.08f, 0.08f, 0.08f))
          .SetLocalEulerAngles({90, 0, 0});
      rear = {-s.z * 0.5f, floor + 0.3f, {0, 0}, 0};
      break;
    case 2:  // SUV: high body, roof rack
      kit::Box(body, "Lower", {0, floor + s.y * 0.3f, 0}, {s.x, s.y * 0.6f, s.z}, v.color);
      kit::Box(body, "Cabin", {0, floor + s.y * 0.8f, -0.2f}, {s.x * 0.92f, s.y * 0.45f, s.z * 0.62f}, glass);
      kit::Box(body, "Rack", {0, floor + s.y * 1.06f, -0.2f}, {s.x * 0.8f, 0.07f, s.z * 0.5f}, Rgb(0.5f, 0.5f, 0.5f));
      // The cabin is one block of glass, so its back is covered by a plate in the body's colour.
      // The window then goes 0.02 further out than the plate, or it would vanish inside it.
      kit::Box(body, "Tailgate", {0, floor + s.y * 0.8f, -0.2f - s.z * 0.31f - 0.01f}, {s.x * 0.92f, s.y * 0.45f, 0.04f},
               v.color);
      kit::Box(body, "RearWindow", {0, floor + s.y * 0.85f, -0.2f - s.z * 0.31f - 0.03f}, {s.x * 0.7f, s.y * 0.26f, 0.03f},
               Rgb(0.15f, 0.22f, 0.3f));
      // The tail lights belong to the lower body, which reaches back to -1.25, while the tailgate
      // stands further forward at about -0.985.
      rear = {-s.z * 0.5f, floor + s.y * 0.45f, {0, 0}, 0};
      break;
    case 3:  // hot rod: long low nose, engine out front, flames
      kit::Box(body, "Chassis", {0, floor + 0.2f, 0}, {s.x * 0.9f, 0.3f, s.z}, v.color);
      kit::Box(body, "Cabin", {0, floor + 0.55f, -0.55f}, {s.x * 0.85f, 0.45f, 0.8f}, v.color);
      kit::Box(body, "Engine", {0, floor + 0.55f, s.z * 0.32f}, {0.5f, 0.35f, 0.6f}, Rgb(0.75f, 0.75f, 0.78f));
      kit::Box(body, "Flame", {0, floor + 0.37f, s.z * 0.2f}, {s.x * 0.92f, 0.05f, 0.5f}, Rgb(1, 0.6f, 0.1f));
      // The depth follows from the cabin by hand: its back is at -0.55 - 0.4 = -0.95. Move or
      // resize the cabin and this number has to move too.
      kit::Box(body, "CabinRearWindow", {0, floor + 0.6f, -0.96f}, {s.x * 0.6f, 0.22f, 0.03f}, glass);
      for (float sx : {-1.0f, 1.0f})
        kit::Shape(body, "Exhaust", Mesh::Cylinder, {sx * 0.3f, floor + 0.12f, -s.z * 0.5f - 0.1f}, {0.1f, 0.25f, 0.1f},
                   Rgb(0.7f, 0.7f, 0.72f))
            .SetLocalEulerAngles({90, 0, 0});
      rear = {-s.z * 0.5f, floor + 0.28f, {0, 0}, 0};
      break;
    case 4:  // muscle car: wide, two stripes, spoiler
      kit::Box(body, "Lower", {0, floor + 0.25f, 0}, {s.x, 0.45f, s.z}, v.color);
      kit::Box(body, "Cabin", {0, floor + 0.62f, -0.25f}, {s.x * 0.8f, 0.32f, s.z * 0.45f}, glass);
      for (float sx : {-0.15f, 0.15f})
        kit::Box(body, "Stripe", {sx, floor + 0.48f, 0}, {0.12f, 0.02f, s.z}, Rgb(0.95f, 0.95f, 0.95f));
      kit::Box(body, "Spoiler", {0, floor + 0.65f, -s.z * 0.48f}, {s.x, 0.06f, 0.25f}, Rgb(0.05f, 0.05f, 0.05f));
      // The cabin's glass ends at floor + 0.78, exactly where this 0.04 thick plate begins.
      kit::Box(body, "Roof", {0, floor + 0.8f, -0.25f}, {s.x * 0.78f, 0.04f, s.z * 0.4f}, v.color);
      rear = {-s.z * 0.5f, floor + 0.35f, {0, 0}, 0};
      break;
    default:  // prison bus: long box, barred windows
      kit::Box(body, "Shell", {0, floor + s.y * 0.5f, 0}, {s.x, s.y, s.z}, v.color);
      // The windows run from z = -1.368 in steps of 0.55 to 0.832, which leaves the front of the
      // 3.6 long shell closed.
      for (int i = 0; i < 5; ++i)
        for (float sx : {-1.0f, 1.0f})
          kit::Box(body, "BarredWindow", {sx * (s.x * 0.5f + 0.01f), floor + s.y * 0.72f, -s.z * 0.38f + i * 0.55f},
                   {0.02f, 0.4f, 0.42f}, Rgb(0.12f, 0.12f, 0.12f));
      kit::Box(body, "Letters", {0, floor + s.y * 0.35f, s.z * 0.5f + 0.01f}, {s.x * 0.6f, 0.15f, 0.02f},
               Rgb(0.1f, 0.1f, 0.1f));
      // The prison livery: a dark band with a white pinstripe round the body, a white roof, and
      // the rear door's window behind bars.
      kit::Box(body, "Livery", {0, floor + s.y * 0.4f, 0}, {s.x + 0.03f, s.y * 0.16f, s.z + 0.03f}, Rgb(0.1f, 0.12f, 0.2f));
      // Slightly larger than the livery's band, and starting just above it: the band ends at floor
      // + 0.864, the pinstripe begins at floor + 0.88.
      kit::Box(body, "Pinstripe", {0, floor + s.y * 0.5f, 0}, {s.x + 0.035f, 0.04f, s.z + 0.035f}, Rgb(0.95f, 0.95f, 0.95f));
      kit::Box(body, "Roof", {0, floor + s.y + 0.02f, 0}, {s.x * 0.98f, 0.04f, s.z * 0.98f}, Rgb(0.92f, 0.92f, 0.9f));
      // Four bars from x = -0.3 in steps of about 0.2 end near 0.3, within the window's half width
      // of 0.375. They lie further back than the glass, so they show in front of it to the chase
      // camera.
      for (int i = 0; i < 4; ++i)
        kit::Box(body, "RearBar", {-s.x * 0.2f + i * s.x * 0.133f, floor + s.y * 0.74f, -s.z * 0.5f - 0.04f},
                 {0.04f, s.y * 0.3f, 0.03f}, Rgb(0.12f, 0.12f, 0.12f));
      kit::Box(body, "RearPlate", {0, floor + s.y * 0.22f, -s.z * 0.5f - 0.02f}, {s.x * 0.5f, 0.12f, 0.02f},
               Rgb(0.1f, 0.1f, 0.1f));
      rear = {-s.z * 0.5f, floor + s.y * 0.2f, {s.x * 0.5f, s.y * 0.32f}, floor + s.y * 0.74f};
      break;
  }
  for (float sx : {-1.0f, 1.0f})
    kit::Box(body, "Headlight", {sx * s.x * 0.32f, floor + 0.3f, s.z * 0.5f + 0.01f}, {0.2f, 0.12f, 0.03f},
             Rgb(1, 0.97f, 0.8f))
        .Get<MeshRenderer>()
        ->emissive = true;
  RearAndBumpers(body, s, floor, rear, glass);
  Wheels(body, s, wheel, wheels);
}

// Copies only the driving numbers. Size and colour are read from the same table elsewhere, by the
// collider and the look. The index must be 0 to 5 here as well.
Brixvale::BRXPlayer& AddTunedPlayer(SceneObject& car, int index) {
  const VehicleTuning& v = kVehicles[index];
  auto& player = car.Add<Brixvale::BRXPlayer>();
  player.health = v.health;
  player.fuel = v.fuel;
  player.speed = v.speed;
  player.turnSpeed = v.turnSpeed;
  player.turnRange = v.turnRange;
  return player;
}

std::vector<Ref<SceneObject>> BuildVehicles(Scene& scene, const Armoury& armoury) {
  const ObjectTemplate& wreck = scene.AddTemplate("VehicleWreck", [](SceneObject& root) {
    auto& fire = root.Add<ParticleEmitter>();
    fire.color = Rgb(1, 0.45f, 0.1f);
    fire.burst = 60;
    fire.size = 0.3f;
    fire.speed = 6;
    fire.lifetime = 1.2f;
    fire.playOnEnable = true;
    kit::Box(root, "Wreck", {0, 0.4f, 0}, {1.2f, 0.6f, 2.2f}, Rgb(0.1f, 0.1f, 0.1f));
    root.Add<Brixvale::TimedDestroy>().seconds = 4;
  });

  std::vector<Ref<SceneObject>> vehicles;
  for (int i = 0; i < 6; ++i) {
    const VehicleTuning& v = kVehicles[i];
    SceneObject& car = scene.CreateObject(v.name);
    car.SetTag("Player");
    car.SetLayer(kLayerPlayer);
    car.Add<Collider>().SetBox({v.size.x, v.size.y, v.size.z}, {0, v.size.y * 0.5f + 0.2f, 0});
    auto& player = AddTunedPlayer(car, i);
    player.deathEffect = &wreck;
    // The body leans with "turnfront" (the renderer reads the parameter).
    SceneObject& body = scene.CreateObject("Body", &car);
    player.childCarAnimator = body.Add<AnimatorRef>();
    car.Add<Brixvale::RoadBlockCrash>();
    auto& spin = car.Add<RotateWheels>();
    BuildVehicleLook(body, i, spin.vehicleWheels);
    // The engine on a source of its own, which follows its revs.
    SceneObject& engine = scene.CreateObject("Engine", &car);
    engine.Add<AudioPlayer>();
    auto& motor = engine.Add<Brixvale::EngineSound>();
    motor.vehicle = player;
    motor.clip = &sounds::kEngines[i];
    engine.Add<AddAudioSource>();  // quiet while the run is paused or over
    if (i != 0) Arm(car, v.size, armoury);  // every vehicle but the starter van carries the gun
    car.SetActive(false);  // the garage shows the chosen one
    vehicles.emplace_back(car);
  }
  return vehicles;
}

}  // namespace run_parts
