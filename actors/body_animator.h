// BodyAnimator — moves a road actor's body: legs and arms swing in a walk cycle, the torso sways,
// and a zombie turns and reaches toward the vehicle once it is near. A frame only moves the walk's
// phase, the turn and the reach on; the parts' rotations are worked out where the body is drawn
// (a DrawnPose), so no scene object is written and a body out of view costs no trigonometry.
// A body far ahead in the haze or behind the camera moves on every few frames only (staggered by
// actor, the frames between added up, so its walk keeps its pace).
#pragma once

#include "core/behaviour.h"
#include "core/drawn_pose.h"
#include "core/maths.h"

class SceneObject;

class BodyAnimator : public Behaviour, public DrawnPose {
 public:
  enum class Gait { Shamble, Stride };  // a zombie's lurch with arms out, a living walker's swing

  static constexpr int kFarEvery = 4;        // a distant or unseen body moves on every this many frames
  static constexpr float kNearAhead = 24;    // nearer than this ahead of the vehicle, every frame
  static constexpr float kNearBehind = 10;   // …and as far behind it (the camera sits 8 behind)

  // [SECTION] parts (pivots: a limb hangs down from its pivot, the torso and head rise from theirs)
  Ref<SceneObject> torso, head, armL, armR, legL, legR;

  // [SECTION] fields
  Gait gait = Gait::Shamble;
  float cyclesPerSecond = 0.9f;   // steps of each leg per second
  float stride = 22;              // degrees a leg swings either way
  float armSwing = 10;            // degrees an arm swings either way
  float reach = 75;               // degrees the arms are raised forward (a shambler's)
  float lean = 14;                // degrees the torso leans forward
  float sway = 6;                 // degrees the torso rolls from side to side
  float noticeDistance = 14;      // a vehicle nearer than this is reached for
  float turnSpeed = 90;           // degrees per second the body turns toward it
  float maxTurn = 70;             // …and at most this far from where the actor faces

  void OnEnable() override;
  void OnFrame() override;
  float Phase() const { return phase_; }  // 0 … 1 through the current walk cycle
  float Turn() const { return turn_; }    // degrees the body is turned toward the vehicle
  bool Near() const { return near_; }     // moved on every frame (else every kFarEvery)
  // The parts' turns at the current phase, turn and reach; the body itself carries the turn.
  void DrawnTurns(Turns& out) const override;

 private:
  // Where the vehicle is from the actor's own place and facing, when there is one.
  struct Sight {
    bool seen = false;
    float distance = 0;
    float ahead = 0;   // along the street (+z) from the vehicle to the actor
    Vec3 local{0};     // the vehicle in the actor's axes
  };
  Sight Look() const;
  float TargetTurn(const Sight& sight) const;  // toward the vehicle when it is near and ahead, else straight
  void MoveOn(float dt, float want);
  float phase_ = 0;
  float turn_ = 0;
  float eagerness_ = 0;  // 0 … 1: how close the vehicle is; raises the arms
  float pending_ = 0;    // seconds not yet moved on
  bool near_ = true;
  unsigned stagger_ = 0;  // which of the kFarEvery frames this body moves on
  const SceneObject* frame_ = nullptr;  // the actor it stands for (its parent), kept at hand
};
