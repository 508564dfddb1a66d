// BodyAnimator — moves a road actor's body: legs and arms swing in a walk cycle, the torso sways,
// and a zombie turns and reaches toward the vehicle once it is near. Only turns the parts it was
// given (child objects holding MeshRenderers), so a frame costs a few rotations and allocates nothing.
#pragma once

#include "core/behaviour.h"

class SceneObject;

class BodyAnimator : public Behaviour {
 public:
  enum class Gait { Shamble, Stride };  // a zombie's lurch with arms out, a living walker's swing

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

 private:
  float TargetTurn() const;  // toward the vehicle when it is near and ahead, else straight
  float phase_ = 0;
  float turn_ = 0;
  float eagerness_ = 0;  // 0 … 1: how close the vehicle is; raises the arms
};
