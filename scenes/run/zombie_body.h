// Zombie bodies — the figure every zombie, horde member, brute, boss and civilian is built from:
// legs, torso, arms and a head, each on its own pivot so that a BodyAnimator (or a thrown
// look-alike) can move them. Parts, under the returned body:
//   "LegL", "LegR"                 pivots at the hips; the leg hangs down from them
//   "Torso"                        pivot at the hips; chest and belly rise from it
//   "Torso/Head"                   pivot at the neck
//   "Torso/ArmL", "Torso/ArmR"     pivots at the shoulders; the arm hangs down from them
#pragma once

#include "core/maths.h"

class BodyAnimator;
class SceneObject;

namespace zombie_body {

// Colours of one look.
struct Look {
  Vec4 skin, shirt, pants, hair;
};

// How the figure is built: a plain walker, a brute (broad, hunched, long arms), a boss (a brute
// in armour with horns), or a living person (upright, hair, no glowing eyes).
enum class Build { Walker, Brute, Boss, Person };

// The looks the game's zombies wear, and a few for civilians.
inline constexpr int kZombieLooks = 8;
extern const Look kZombieLook[kZombieLooks];
inline constexpr int kPersonLooks = 4;
extern const Look kPersonLook[kPersonLooks];

// A figure about 1.9 units tall at scale 1 (feet at y = 0, facing +z) under parent. No behaviour.
SceneObject& BuildBody(SceneObject& parent, const Look& look, Build build, float scale, const char* name = "Body");

// A BodyAnimator on body (built by BuildBody), its parts wired: a shamble for the zombies' builds,
// a stride for a person's. cyclesPerSecond sets the pace.
BodyAnimator& Animate(SceneObject& body, Build build, float cyclesPerSecond);

}  // namespace zombie_body
