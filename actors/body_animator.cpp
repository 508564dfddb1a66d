#include "actors/body_animator.h"

#include <cmath>

#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace {
constexpr float kTau = 6.2831853f;
void Pose(const Ref<SceneObject>& part, float pitch, float yaw, float roll) {
  if (SceneObject* p = part.Get()) p->SetLocalRotation(Maths::Euler(pitch, yaw, roll));
}
void Swing(const Ref<SceneObject>& part, float pitch) {  // a leg: about its hip only
  if (SceneObject* p = part.Get()) p->SetLocalRotation(Maths::AngleAxis(pitch, Maths::kRight));
}
}  // namespace

void BodyAnimator::OnEnable() {
  // Copies of one kind start at different points of the cycle, so a crowd never marches in step;
  // taken from the object's id, not the run's random stream, so looks never change a run.
  phase_ = static_cast<float>((Owner().Id() * 2654435761u) % 1000u) / 1000.0f;
  turn_ = 0;
  eagerness_ = 0;
  Owner().SetLocalRotation(Maths::kIdentity);
}

float BodyAnimator::TargetTurn() const {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (!player || !player->Owner().ActiveInHierarchy()) return 0;
  // The actor's own place and facing (a cluster member stands within a unit of it), without the
  // body's turn: one walk up the parents.
  const SceneObject* frame = Owner().Parent();
  const WorldPose pose = frame ? frame->World() : WorldPose{Owner().Position(), Maths::kIdentity, Vec3{1}};
  const Vec3 vehicle = player->Owner().Position();
  if (Maths::Distance(pose.position, vehicle) > noticeDistance) return 0;
  const Vec3 local = glm::inverse(pose.rotation) * (vehicle - pose.position);
  if (local.z <= 0) return 0;
  const float yaw = std::atan2(local.x, local.z) * 360.0f / kTau;
  return Maths::Clamp(yaw, -maxTurn, maxTurn);
}

void BodyAnimator::OnFrame() {
  const float dt = Time().deltaTime;
  phase_ = Maths::Repeat(phase_ + dt * cyclesPerSecond, 1);
  const float s = std::sin(phase_ * kTau), c = std::cos(phase_ * kTau);

  const float want = gait == Gait::Shamble ? TargetTurn() : 0;
  const float turned = Maths::MoveTowards(turn_, want, turnSpeed * dt);
  if (turned != turn_) Owner().SetLocalRotation(Maths::AngleAxis(turned, Maths::kUp));
  turn_ = turned;
  eagerness_ = Maths::MoveTowards(eagerness_, want != 0 ? 1.0f : 0.0f, 2 * dt);

  Swing(legL, stride * s);
  Swing(legR, -stride * s);
  if (gait == Gait::Shamble) {
    // Arms out in front, one a little ahead of the other, higher as the vehicle nears.
    const float raised = -(reach + 12 * eagerness_);
    Pose(armL, raised + armSwing * c, 0, -4);
    Pose(armR, raised - armSwing * c, 0, 4);
    Pose(torso, lean + 3 * std::fabs(s), 0, sway * s);
    Pose(head, -6 * eagerness_, 8 * c, -sway * 1.5f * s);
  } else {
    // Arms swing against the legs, upright, the head steady.
    Pose(armL, -armSwing * s, 0, -3);
    Pose(armR, armSwing * s, 0, 3);
    Pose(torso, lean, 0, sway * s);
    Pose(head, 0, 0, 0);
  }
}
