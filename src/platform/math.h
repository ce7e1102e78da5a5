#pragma once
// Vectors, rotations and colours. The world is y-up; forward is +z, right is +x.
// Euler angles are degrees (pitch x, yaw y, roll z), applied roll first, then pitch, then
// yaw about the up axis, so a yaw of 90 turns forward (+z) to +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat FromEuler(const Vec3& degrees);
// Angles in [0, 360), the inverse of FromEuler.
Vec3 ToEuler(const Quat& rotation);
Quat AngleAxis(float degrees, const Vec3& axis);
// AngleAxis(degrees, kUp), bit for bit, without normalising the axis (the physics sync turns
// every moving body with it on every step).
Quat YawRotation(float degrees);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Angle between two rotations in degrees.
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
float Lerp(float a, float b, float t);
float Clamp01(float value);
float Distance(const Vec3& a, const Vec3& b);
}  // namespace math

}  // namespace engine
