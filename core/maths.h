// Maths — vectors, rotations and the helpers behaviours use, on GLM.
//
// Conventions: world units; +z is forward along the street, +x right, +y up. Angles are degrees.
// A positive yaw turns forward (+z) toward +x. Euler angles apply z, then x, then y, and read back
// in 0 … 360. Float remainders take the sign of the dividend.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Maths {

// [SECTION] constants
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr float kNormalizeEpsilon = 0.00001f;  // shorter vectors normalise to zero
inline const Quat kIdentity{1, 0, 0, 0};

// [SECTION] rotations
Quat Euler(Vec3 degrees);                          // rotation from Euler angles (z, then x, then y)
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
Vec3 ToEuler(const Quat& q);                       // Euler angles of q, each in 0 … 360
Quat LookRotation(Vec3 forward, Vec3 up = kUp);    // +z along forward, +y toward up; identity for zero forward
Quat Slerp(const Quat& a, const Quat& b, float t); // spherical interpolation, t clamped to 0 … 1
Quat AngleAxis(float degrees, Vec3 axis);
float Angle(const Quat& a, const Quat& b);         // angle between two rotations, degrees

// [SECTION] vectors
Vec3 Normalize(Vec3 v);                            // unit vector, or zero when |v| ≤ 0.00001
float Magnitude(Vec3 v);
float Distance(Vec3 a, Vec3 b);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
Vec3 Lerp(Vec3 a, Vec3 b, float t);                // t clamped to 0 … 1

// Critically damped smoothing toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// [SECTION] scalars
float Remainder(float a, float b);                 // a − trunc(a / b) × b, sign of a; NaN for b = 0
float Repeat(float t, float length);               // t wrapped into 0 … length
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);             // t clamped to 0 … 1
float LerpUnclamped(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);     // shortest signed difference, degrees
float NormalizeAngle(float degrees);               // into 0 … 360

}  // namespace Maths
