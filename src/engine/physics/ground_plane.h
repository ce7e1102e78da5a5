#pragma once
// Conversions between scene transforms and the Box2D plane: scene x/z are Box2D x/y, and a
// yaw of +a degrees (turning forward toward +x) is a Box2D angle of -a radians.
#include <box2d/box2d.h>

#include <cmath>
#include <optional>

#include "platform/math.h"
#include "platform/transform.h"

namespace engine::ground {

inline constexpr float kDegToRad = 0.017453292519943295f;

inline b2Vec2 ToPlane(const Vec3& point) { return {point.x, point.z}; }
inline Vec3 FromPlane(const b2Vec2& point, float height) { return {point.x, height, point.y}; }

// A scene ray on the plane: from its origin, `maxDistance` along its direction's flat part.
// None for a ray with no flat part or no length, which hits nothing.
struct PlaneRay {
  b2Vec2 from;
  b2Vec2 to;
};
inline std::optional<PlaneRay> RayOnPlane(const Vec3& origin, const Vec3& direction, float maxDistance) {
  const b2Vec2 flat = ToPlane(direction);
  if (flat.LengthSquared() < 1e-12f || maxDistance <= 0) return std::nullopt;
  b2Vec2 unit = flat;
  unit.Normalize();
  const b2Vec2 from = ToPlane(origin);
  return PlaneRay{from, from + maxDistance * unit};
}

// Heading of a rotation about the up axis, in degrees.
inline float YawOf(const Quat& rotation) {
  const Vec3 forward = rotation * math::kForward;
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) {
    const Vec3 right = rotation * math::kRight;
    return std::atan2(-right.z, right.x) / kDegToRad;
  }
  return std::atan2(forward.x, forward.z) / kDegToRad;
}

// The same for a transform, on its kept heading.
inline float YawOf(const Transform& transform) {
  const Vec3 forward = transform.forward();
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return YawOf(transform.rotation());
  return transform.forwardHeading(forward) / kDegToRad;
}

inline float AngleFromYaw(float yawDegrees) { return -yawDegrees * kDegToRad; }
inline float YawFromAngle(float angle) { return -angle / kDegToRad; }

// An offset in world space, expressed in the frame of something facing `yawDegrees`.
inline b2Vec2 ToLocal(const Vec3& offset, float yawDegrees) {
  const float c = std::cos(yawDegrees * kDegToRad);
  const float s = std::sin(yawDegrees * kDegToRad);
  return {offset.x * c - offset.z * s, offset.x * s + offset.z * c};
}

}  // namespace engine::ground
