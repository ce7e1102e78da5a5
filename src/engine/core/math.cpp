/*
 * Rotation and interpolation helpers over glm, taking and returning degrees while the trigonometry
 * runs in radians. FromEuler applies roll first, then pitch, then yaw, and ToEuler undoes exactly
 * that order, so the two have to change together. RotateTowards is built on Angle and Slerp.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {
// The result lies from 0 up to, but not including, 360: -90 gives 270 and 725 gives 5. Values
// within 1e-4 of a full turn become 0, so -0.00001 does not come out as almost 360.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f - 1e-4f) wrapped = 0;
  return wrapped;
}
}  // namespace

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat YawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

Quat FromEuler(const Vec3& degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 ToEuler(const Quat& rotation) {
  // Inverse of yaw * pitch * roll: read the matrix columns.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // m[col][row]; forward = column 2, up = column 1, right = column 0.
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  // Without the clamp, rounding could push the sine just past 1 and asin would return NaN.
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Beyond about 89.2 degrees of pitch both arguments of each atan2 here come close to zero, and
  // the angles would be mostly noise.
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  // A forward vector without a direction gives the identity rotation.
  if (glm::length(forward) < 1e-6f) return Quat{1, 0, 0, 0};
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);  // forward parallel to up
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  // The columns are right, up and forward, the layout that ToEuler reads.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence abs; min keeps rounding from taking
  // acos out of its range. A dot product of 0.7071 gives 90 degrees.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  // Negating b when the dot product is negative makes the turn go the short way round.
  return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, Clamp01(t)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Also keeps the division below away from zero. For 90 degrees apart and a limit of 30, t is
  // 1/3.
  if (angle <= 1e-4f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  // Returns the target itself, so repeated steps arrive exactly and do not overshoot.
  if (distance <= maxDistance || distance < 1e-9f) return target;
  return current + delta / distance * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace engine::math
