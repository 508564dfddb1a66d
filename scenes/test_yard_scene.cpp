#include "scenes/test_yard_scene.h"

#include "actors/car_mob.h"
#include "combat/camer_look_at_script.h"
#include "combat/camera_follow.h"
#include "combat/car_controls.h"
#include "core/animator_ref.h"
#include "core/camera.h"
#include "core/event_system.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "devaids/ddr.h"
#include "devaids/distance_between.h"
#include "devaids/gismosas.h"
#include "scenes/scene_kit.h"
#include "scenes/yard/camera_switch.h"

using kit::Rgb;
using Mesh = MeshRenderer::Mesh;

void BuildTestYardScene(Scene& scene) {
  SceneObject& yard = scene.CreateObject("Yard");
  kit::Box(yard, "Tarmac", {0, -0.05f, 0}, {80, 0.1f, 80}, Rgb(0.3f, 0.3f, 0.32f));
  SceneObject* cones[7] = {};
  for (int i = -3; i <= 3; ++i) {
    cones[i + 3] = &kit::Box(yard, "Cone", {static_cast<float>(i) * 6, 0.4f, 12}, {0.4f, 0.8f, 0.4f}, Rgb(1, 0.45f, 0.1f));
    kit::Box(yard, "Line", {static_cast<float>(i) * 6, 0.01f, 0}, {0.15f, 0.02f, 60}, Rgb(0.9f, 0.9f, 0.85f));
  }

  // The free-drive car: arrows or W/S and A/D (pcInput), Space adds a gear.
  SceneObject& car = scene.CreateObject("YardCar");
  auto& drive = car.Add<CarControls>();
  drive.pcInput = true;
  drive.moveSpeed = 8;
  drive.rotateSpeed = 90;
  SceneObject& body = scene.CreateObject("Body", &car);
  kit::Box(body, "Shell", {0, 0.6f, 0}, {1.2f, 0.7f, 2.4f}, Rgb(0.1f, 0.6f, 0.4f));
  drive.vechicleMesh = body;
  drive.anim = body.Add<AnimatorRef>();
  for (float x : {-0.6f, 0.6f})
    for (float z : {-0.8f, 0.8f}) {
      SceneObject& wheel = scene.CreateObject("Wheel", &car);
      wheel.SetLocalPosition({x, 0.35f, z});
      kit::Shape(wheel, "Tyre", Mesh::Cylinder, {0, 0, 0}, {0.7f, 0.25f, 0.7f}, Rgb(0.05f, 0.05f, 0.05f))
          .SetLocalEulerAngles({0, 0, 90});
      drive.wheelArray.emplace_back(wheel);
    }

  // A chase camera and an overhead one.
  SceneObject& chase = scene.CreateObject("ChaseCamera");
  chase.SetTag("MainCamera");
  chase.SetPosition({0, 4, -8});
  chase.Add<Camera>();
  auto& follow = chase.Add<CameraFollow>();
  follow.target = car;
  follow.offset = {0, 4, -8};
  follow.time = 0.35f;
  SceneObject& overhead = scene.CreateObject("OverheadCamera");
  overhead.Add<Camera>();
  auto& look = overhead.Add<CamerLookAtScript>();
  look.target = car;
  look.offset = {0, 14, -10};
  auto& swap = scene.CreateObject("CameraSwitch").Add<CameraSwitch>();
  swap.first = chase;
  swap.second = overhead;

  // A parked mob car with its private barrel stock.
  SceneObject& mob = scene.CreateObject("MobCar");
  mob.SetPosition({8, 0, 10});
  kit::Box(mob, "Shell", {0, 0.7f, 0}, {1.4f, 0.9f, 2.8f}, Rgb(0.4f, 0.1f, 0.1f));
  auto& mobCar = mob.Add<CarMob>();
  mobCar.barrelTemplate = &scene.AddTemplate("Barrel", [](SceneObject& root) {
    kit::Shape(root, "Drum", Mesh::Cylinder, {0, 0.5f, 0}, {0.7f, 1, 0.7f}, Rgb(0.15f, 0.35f, 0.6f));
  });
  // [SECTION] level-design aids (drawn with F4 or --debug-shapes; they change nothing in play)
  // The car's heading, from its roof, turning with it.
  SceneObject& roof = scene.CreateObject("HeadingMark", &car);
  roof.SetLocalPosition({0, 1.1f, 0});
  auto& heading = roof.Add<DDR>();
  heading.direction = {0, 0, 3};
  heading.color = Rgb(0.2f, 1, 0.3f);
  // The gap between two cones in the middle of the row.
  auto& gap = scene.CreateObject("ConeGap").Add<DistanceBetween>();
  gap.p1 = cones[2];
  gap.p2 = cones[4];
  gap.color = Rgb(0.2f, 0.8f, 1);
  gap.radius = 0.6f;
  gap.range = 1.2f;
  // The row of cones, across the yard.
  SceneObject& row = scene.CreateObject("ConeRow");
  row.SetPosition({0, 0.8f, 12});
  auto& line = row.Add<Gismosas>();
  line.direction = {1, 0, 0};
  line.range = 18;
  line.color = Rgb(1, 0.9f, 0.2f);

  scene.CreateObject("EventSystem").Add<EventSystem>();
}
