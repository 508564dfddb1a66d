#include "actors/body_animator.h"

#include <cmath>

#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace {
constexpr float kTau = 6.2831853f;

// The same rotations Maths::Euler gives with no yaw, without turning by a zero yaw first.
Quat Pitch(float degrees) { return Maths::AngleAxis(degrees, Maths::kRight); }
Quat Roll(float degrees) { return Maths::AngleAxis(degrees, Maths::kForward); }
Quat PitchRoll(float pitch, const Quat& roll) { return Pitch(pitch) * roll; }

}  // namespace

void BodyAnimator::OnEnable() {
  // Copies of one kind start at different points of the cycle, so a crowd never marches in step;
  // taken from the object's id, not the run's random stream, so looks never change a run.
  phase_ = static_cast<float>((Owner().Id() * 2654435761u) % 1000u) / 1000.0f;
  turn_ = 0;
  eagerness_ = 0;
  pending_ = 0;
  near_ = true;  // moved on in its first frame, wherever it is
  // Bodies of one build take the same number of ids, so the id is mixed before it picks a frame.
  stagger_ = static_cast<unsigned>(((Owner().Id() * 2654435761u) >> 16) % kFarEvery);
  Owner().SetLocalRotation(Maths::kIdentity);
  frame_ = Owner().Parent();
}

BodyAnimator::Sight BodyAnimator::Look() const {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (!player || !player->Owner().ActiveInHierarchy()) return {};
  // The actor's own place and facing (a cluster member stands within a unit of it), without the
  // body's turn: one walk up the parents.
  const SceneObject* frame = frame_;
  const WorldPose pose = frame ? frame->World() : WorldPose{Owner().Position(), Maths::kIdentity, Vec3{1}};
  const Vec3 vehicle = player->Owner().Position();
  return {true, Maths::Distance(pose.position, vehicle), pose.position.z - vehicle.z,
          glm::inverse(pose.rotation) * (vehicle - pose.position)};
}

float BodyAnimator::TargetTurn(const Sight& sight) const {
  if (!sight.seen || sight.distance > noticeDistance || sight.local.z <= 0) return 0;
  const float yaw = std::atan2(sight.local.x, sight.local.z) * 360.0f / kTau;
  return Maths::Clamp(yaw, -maxTurn, maxTurn);
}

void BodyAnimator::OnFrame() {
  pending_ += Time().deltaTime;
  if (!near_ && (Time().frameCount + stagger_) % kFarEvery != 0) return;
  const float dt = pending_;
  pending_ = 0;
  const Sight sight = Look();
  near_ = !sight.seen || (sight.ahead < kNearAhead && sight.ahead > -kNearBehind);
  MoveOn(dt, gait == Gait::Shamble ? TargetTurn(sight) : 0);
}

void BodyAnimator::MoveOn(float dt, float want) {
  phase_ = Maths::Repeat(phase_ + dt * cyclesPerSecond, 1);
  turn_ = Maths::MoveTowards(turn_, want, turnSpeed * dt);
  eagerness_ = Maths::MoveTowards(eagerness_, want != 0 ? 1.0f : 0.0f, 2 * dt);
}

void BodyAnimator::DrawnTurns(Turns& out) const {
  const float s = std::sin(phase_ * kTau), c = std::cos(phase_ * kTau);
  if (turn_ != 0) out.Add(&Owner(), Maths::AngleAxis(turn_, Maths::kUp));
  // The legs swing about their hips by opposite angles: one rotation, and its mirror.
  const Quat left = Pitch(stride * s);
  out.Add(legL.Get(), left);
  out.Add(legR.Get(), Quat{left.w, -left.x, -left.y, -left.z});
  // The arms' roll away from the body never changes: a shambler's, then a walker's.
  static const Quat kArmRoll[] = {Roll(-4), Roll(4), Roll(-3), Roll(3)};
  if (gait == Gait::Shamble) {
    // Arms out in front, one a little ahead of the other, higher as the vehicle nears.
    const float raised = -(reach + 12 * eagerness_);
    out.Add(armL.Get(), PitchRoll(raised + armSwing * c, kArmRoll[0]));
    out.Add(armR.Get(), PitchRoll(raised - armSwing * c, kArmRoll[1]));
    out.Add(torso.Get(), PitchRoll(lean + 3 * std::fabs(s), Roll(sway * s)));
    out.Add(head.Get(), Maths::Euler(-6 * eagerness_, 8 * c, -sway * 1.5f * s));
  } else {
    // Arms swing against the legs, upright, the head steady.
    out.Add(armL.Get(), PitchRoll(-armSwing * s, kArmRoll[2]));
    out.Add(armR.Get(), PitchRoll(armSwing * s, kArmRoll[3]));
    out.Add(torso.Get(), PitchRoll(lean, Roll(sway * s)));
  }
}
