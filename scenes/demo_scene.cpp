/*
 * Assembles the demo from a counting trigger sphere, two moving boxes and an announcer that needs
 * no link to the others.
 */
#include "scenes/demo_scene.h"

#include "core/collider.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "scenes/demo/demo_announcer.h"
#include "scenes/demo/demo_gate.h"
#include "scenes/demo/demo_mover.h"

void BuildDemoScene(Scene& scene) {
  SceneObject& gate = scene.CreateObject("Gate");
  gate.SetTag("Gate");
  gate.Add<Collider>().SetSphere(1.5f).SetTrigger();
  gate.Add<DemoGate>();

  struct Box {
    const char* name;
    float x, z, speed;
  };
  // The mover's default span of 12 units gives laps of 3 s for Box A and 4 s for Box B. Box B
  // starts part way, so its first wrap comes after 8 / 3, about 2.7 s.
  for (const Box& b : {Box{"Box A", 0.0f, -6.0f, 4.0f}, Box{"Box B", 1.0f, -2.0f, 3.0f}}) {
    SceneObject& box = scene.CreateObject(b.name);
    box.SetPosition({b.x, 0, b.z});
    box.Add<Collider>().SetBox({1, 1, 1});
    auto& mover = box.Add<DemoMover>();
    mover.speed = b.speed;
  }

  SceneObject& announcer = scene.CreateObject("Announcer");
  announcer.Add<DemoAnnouncer>();
}
