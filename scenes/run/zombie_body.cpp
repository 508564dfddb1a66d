/*
 * Assembles jointed figures out of simple boxes and connects them to an animator. The build
 * selects a set of proportions, which then size the legs, torso, head and arms, while the look
 * supplies the colours. Each limb hangs from an empty pivot at its joint, so turning the pivot
 * swings the limb. Animation is a second step that finds those pivots by name, so the names given
 * while building must match the ones looked up there.
 */
#include "scenes/run/zombie_body.h"

#include "actors/body_animator.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "scenes/scene_kit.h"

using kit::Rgb;
using Mesh = MeshRenderer::Mesh;

namespace zombie_body {

// Each row is skin, shirt, pants, hair, in the order of Look's members. The header's extern
// declaration gives this const array external linkage, so the include above is needed for other
// files to link to it.
const Look kZombieLook[kZombieLooks] = {
    {Rgb(0.45f, 0.62f, 0.38f), Rgb(0.55f, 0.2f, 0.18f), Rgb(0.2f, 0.22f, 0.35f), Rgb(0.15f, 0.12f, 0.1f)},
    {Rgb(0.55f, 0.6f, 0.45f), Rgb(0.25f, 0.4f, 0.55f), Rgb(0.3f, 0.25f, 0.2f), Rgb(0.3f, 0.28f, 0.25f)},
    {Rgb(0.4f, 0.5f, 0.4f), Rgb(0.75f, 0.7f, 0.6f), Rgb(0.15f, 0.15f, 0.15f), Rgb(0.1f, 0.1f, 0.1f)},
    {Rgb(0.5f, 0.55f, 0.42f), Rgb(0.2f, 0.5f, 0.3f), Rgb(0.35f, 0.3f, 0.25f), Rgb(0.45f, 0.35f, 0.2f)},
    {Rgb(0.6f, 0.5f, 0.5f), Rgb(0.6f, 0.6f, 0.2f), Rgb(0.2f, 0.2f, 0.3f), Rgb(0.2f, 0.15f, 0.1f)},
    {Rgb(0.42f, 0.58f, 0.5f), Rgb(0.45f, 0.2f, 0.45f), Rgb(0.25f, 0.25f, 0.25f), Rgb(0.05f, 0.05f, 0.05f)},
    {Rgb(0.52f, 0.56f, 0.5f), Rgb(0.85f, 0.85f, 0.82f), Rgb(0.35f, 0.35f, 0.4f), Rgb(0.5f, 0.5f, 0.45f)},
    {Rgb(0.47f, 0.6f, 0.35f), Rgb(0.2f, 0.2f, 0.22f), Rgb(0.45f, 0.35f, 0.25f), Rgb(0.35f, 0.1f, 0.08f)},
};

const Look kPersonLook[kPersonLooks] = {
    {Rgb(0.95f, 0.78f, 0.62f), Rgb(0.2f, 0.6f, 0.95f), Rgb(0.85f, 0.85f, 0.8f), Rgb(0.35f, 0.2f, 0.1f)},
    {Rgb(0.62f, 0.42f, 0.28f), Rgb(0.95f, 0.45f, 0.1f), Rgb(0.2f, 0.25f, 0.45f), Rgb(0.08f, 0.06f, 0.05f)},
    {Rgb(0.88f, 0.68f, 0.52f), Rgb(0.95f, 0.9f, 0.3f), Rgb(0.3f, 0.3f, 0.3f), Rgb(0.85f, 0.7f, 0.3f)},
    {Rgb(0.45f, 0.3f, 0.2f), Rgb(0.9f, 0.25f, 0.4f), Rgb(0.9f, 0.9f, 0.9f), Rgb(0.1f, 0.08f, 0.06f)},
};

namespace {

// Sizes at scale 1, filled by position in Of, so reordering the fields changes every figure. A
// walker's arm, centred at 0.32 and 0.13 thick, starts at 0.255 and slightly overlaps the chest's
// edge at 0.28.
struct Proportions {
  float shoulder;  // half the shoulder width
  float chest;     // chest width
  float armLength;
  float armThick;
  float legThick;
  float headSize;
};

// The walker's values are the fallback after the switch. Leaving out a default case lets a
// compiler warn when a new build is not handled.
Proportions Of(Build build) {
  switch (build) {
    case Build::Brute: return {0.4f, 0.78f, 0.72f, 0.19f, 0.22f, 0.34f};
    case Build::Boss: return {0.44f, 0.86f, 0.78f, 0.22f, 0.25f, 0.36f};
    case Build::Person: return {0.29f, 0.5f, 0.6f, 0.11f, 0.16f, 0.32f};
    case Build::Walker: break;
  }
  return {0.32f, 0.56f, 0.62f, 0.13f, 0.18f, 0.35f};
}

SceneObject& Pivot(SceneObject& parent, const char* name, Vec3 at) {
  SceneObject& p = parent.GetScene().CreateObject(name, &parent);
  p.SetLocalPosition(at);
  return p;
}

void Glow(SceneObject& part) { part.Get<MeshRenderer>()->emissive = true; }

// The box is lowered by half its length so that its top meets the shoulder pivot. A brute's arm
// ends 0.72 below it, and the claw, spanning 0.70 to 0.84, overlaps the end to hide the joint.
void Arm(SceneObject& torso, const char* name, float side, const Look& look, const Proportions& p, Build build) {
  SceneObject& arm = Pivot(torso, name, {side * p.shoulder, 0.62f, 0});
  // One box an arm: a crowd is drawn part by part, so every figure keeps to a few.
  kit::Box(arm, "Arm", {0, -p.armLength * 0.5f, 0}, {p.armThick, p.armLength, p.armThick},
           build == Build::Person ? look.shirt : look.skin);
  if (build == Build::Brute || build == Build::Boss)  // claws
    kit::Box(arm, "Hand", {0, -p.armLength - 0.05f, 0}, {p.armThick * 1.3f, 0.14f, p.armThick * 1.3f}, Rgb(0.25f, 0.2f, 0.18f));
}

// The hip is at 0.9 and the box is 0.9 tall, centred 0.45 below it, so the sole rests at y = 0.
// Changing one of these numbers alone lifts or sinks the figure.
void Leg(SceneObject& body, const char* name, float side, const Look& look, const Proportions& p) {
  SceneObject& leg = Pivot(body, name, {side * 0.12f, 0.9f, 0});
  kit::Box(leg, "Thigh", {0, -0.45f, 0}, {p.legThick, 0.9f, p.legThick * 1.15f}, look.pants);
}

void Head(SceneObject& torso, const Look& look, const Proportions& p, Build build) {
  SceneObject& head = Pivot(torso, "Head", {0, 0.72f, build == Build::Person ? 0 : 0.06f});
  const float h = p.headSize;
  // Boxes, not spheres: a crowd of heads is most of what the street draws.
  kit::Box(head, "Skull", {0, h * 0.5f, 0}, {h * 0.9f, h, h * 0.9f}, look.skin);
  if (build == Build::Person) {
    // Hair over the crown and the back, the way a living head reads from behind.
    kit::Box(head, "Hair", {0, h * 0.72f, -0.03f}, {h * 0.96f, h * 0.62f, h * 0.96f}, look.hair);
    // With a head size of 0.32 the skull's front is at z 0.144 and the hair's at about 0.124, so
    // the face stays clear. The eyes reach about 0.16 and stand out from the skin.
    kit::Box(head, "EyeL", {-0.07f, h * 0.55f, h * 0.47f}, {0.05f, 0.04f, 0.02f}, Rgb(0.1f, 0.1f, 0.12f));
    kit::Box(head, "EyeR", {0.07f, h * 0.55f, h * 0.47f}, {0.05f, 0.04f, 0.02f}, Rgb(0.1f, 0.1f, 0.12f));
    // Glowing eyes, jaw and horns below are for the zombie builds only.
    return;
  }
  kit::Box(head, "Hair", {0.03f, h * 0.95f, -0.03f}, {h * 0.8f, h * 0.16f, h * 0.8f}, look.hair);
  const float eye = build == Build::Walker ? 0.06f : 0.08f;
  Glow(kit::Box(head, "EyeL", {-0.08f, h * 0.6f, h * 0.47f}, {eye, 0.04f, 0.02f}, Rgb(1, 0.15f, 0.1f)));
  Glow(kit::Box(head, "EyeR", {0.08f, h * 0.6f, h * 0.47f}, {eye, 0.04f, 0.02f}, Rgb(1, 0.15f, 0.1f)));
  if (build != Build::Walker)  // the big ones show their teeth
    kit::Box(head, "Jaw", {0, h * 0.18f, h * 0.4f}, {h * 0.55f, 0.07f, 0.06f}, Rgb(0.3f, 0.08f, 0.08f));
  if (build == Build::Boss) {
    for (float side : {-1.0f, 1.0f}) {
      SceneObject& horn =
          kit::Shape(head, "Horn", Mesh::Cylinder, {side * h * 0.38f, h * 1.05f, 0}, {0.07f, 0.26f, 0.07f}, Rgb(0.9f, 0.85f, 0.7f));
      // The sign follows the side, so both horns tip outwards by 25 degrees.
      horn.SetLocalEulerAngles({0, 0, -side * 25});
    }
  }
}

}  // namespace

SceneObject& BuildBody(SceneObject& parent, const Look& look, Build build, float scale, const char* name) {
  const Proportions p = Of(build);
  SceneObject& body = parent.GetScene().CreateObject(name, &parent);
  // Scale sits on the root alone, so every part below is measured at scale 1; at 1.5 the hips end
  // up 1.35 high.
  body.SetLocalScale(Vec3{scale});
  Leg(body, "LegL", -1, look, p);
  Leg(body, "LegR", 1, look, p);
  SceneObject& torso = Pivot(body, "Torso", {0, 0.9f, 0});
  kit::Box(torso, "Chest", {0, 0.33f, 0}, {p.chest, 0.66f, 0.3f}, look.shirt);
  if (build == Build::Boss) {
    // The chest's front face is at z 0.15; this strip spans 0.15 to 0.17 and so shows in front of
    // it.
    Glow(kit::Box(torso, "Mark", {0, 0.5f, 0.16f}, {0.3f, 0.08f, 0.02f}, Rgb(0.9f, 0.1f, 0.6f)));
    for (float side : {-1.0f, 1.0f})
      kit::Box(torso, "Plate", {side * p.shoulder, 0.7f, 0}, {0.3f, 0.12f, 0.34f}, Rgb(0.25f, 0.25f, 0.28f));
  }
  Head(torso, look, p, build);
  Arm(torso, "ArmL", -1, look, p, build);
  Arm(torso, "ArmR", 1, look, p, build);
  return body;
}

// Expects a body from BuildBody, since the torso is used without a null check. Each call adds
// another animator, so call it once per body.
BodyAnimator& Animate(SceneObject& body, Build build, float cyclesPerSecond) {
  auto& a = body.Add<BodyAnimator>();
  SceneObject* torso = body.FindChild("Torso");
  a.torso = torso;
  a.head = torso->FindChild("Head");
  a.armL = torso->FindChild("ArmL");
  a.armR = torso->FindChild("ArmR");
  // Legs are children of the body, not the torso, so a leaning torso carries the head and arms but
  // leaves the legs in place.
  a.legL = body.FindChild("LegL");
  a.legR = body.FindChild("LegR");
  a.cyclesPerSecond = cyclesPerSecond;
  // Whatever a case does not set keeps the animator's default: walkers change nothing here, and
  // brutes and bosses keep the default gait and stride.
  switch (build) {
    case Build::Person:
      a.gait = BodyAnimator::Gait::Stride;
      a.stride = 26;
      a.armSwing = 24;
      a.lean = 2;
      a.sway = 2;
      break;
    case Build::Brute:
    case Build::Boss:
      a.lean = 24;  // hunched
      a.sway = 9;
      a.reach = 60;
      a.armSwing = 16;
      break;
    case Build::Walker: break;
  }
  return a;
}

}  // namespace zombie_body
