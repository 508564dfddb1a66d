/*
 * Angle, rotation, vector and smoothing helpers over glm. Angles go in and out in degrees and are
 * turned to radians just around the trigonometry. The functions keep no state; SmoothDamp's
 * velocity belongs to the caller, who passes the same variable back each step.
 */
#include "core/maths.h"

#include <algorithm>
#include <cmath>

namespace Maths {

float NormalizeAngle(float degrees) {
  // fmod keeps the sign: -90 stays -90 here and becomes 270 below.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;  // -1e-8 + 360 rounds up to 360
  return a;
}

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), Normalize(axis)); }

Quat Euler(Vec3 d) {
  // The rightmost turn applies first: roll about z, then pitch about x, then yaw about y. ToEuler
  // relies on this order.
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 ToEuler(const Quat& q) {
  // R = Ry · Rx · Rz; m(row, col).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes by column first.
  auto at = [&](int row, int col) { return m[col][row]; };
  // m(1, 2) is -sin x. Rounding can carry it just past 1, where asin would give NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999995f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: fold roll into yaw
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {NormalizeAngle(glm::degrees(x)), NormalizeAngle(glm::degrees(y)), NormalizeAngle(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = Normalize(forward);
  if (f == Vec3{0}) return kIdentity;
  Vec3 r = glm::cross(up, f);
  // Also reached when up is zero.
  if (glm::length(r) <= kNormalizeEpsilon) {
    // forward parallel to up: pick any right-angle frame
    r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  // The columns are where the x, y and z axes end up, so z turns to forward.
  return glm::quat_cast(glm::mat3(r, u, f));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // atan2 of the relative rotation stays precise near 0, where acos of a dot product does not.
  const Quat r = glm::inverse(a) * b;
  // q and -q are the same rotation; the absolute w picks the shorter way, giving 0 to 180.
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3{r.x, r.y, r.z}), std::fabs(r.w)));
}

float Magnitude(Vec3 v) { return std::sqrt(glm::dot(v, v)); }

Vec3 Normalize(Vec3 v) {
  const float m = Magnitude(v);
  // A vector too short to have a direction gives zero, which LookRotation tests for.
  return m > kNormalizeEpsilon ? v / m : Vec3{0};
}

float Distance(Vec3 a, Vec3 b) { return Magnitude(a - b); }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float m = Magnitude(d);
  // The zero test prevents a division by zero when maxDelta is negative.
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  // Keeps the division below finite for a zero or negative time.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715 = 0.368.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  // Limits the gap being closed, and so the speed: maxSpeed 10 with smoothTime 0.5 treats a gap of
  // 20 as 5.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step passed the target; it then lands on it with zero velocity.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {  // no overshoot
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const Vec3 originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float m = Magnitude(change);
  // Limits the length, not each component, so the direction is kept.
  if (m > maxChange) change = change / m * maxChange;
  target = current - change;
  const Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = target + (change + temp) * exp;
  // A positive dot product means the output lies beyond the target.
  if (glm::dot(originalTo - current, output - originalTo) > 0) {  // no overshoot
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : Vec3{0};
  }
  return output;
}

// The sign follows a: -1 by 3 gives -1, where Repeat gives 2.
float Remainder(float a, float b) { return std::fmod(a, b); }

float Repeat(float t, float length) {
  // length must not be zero. The clamp absorbs rounding at both ends.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 gives 20; from 10 to 350 gives 340, then -20, the shorter way round.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace Maths
