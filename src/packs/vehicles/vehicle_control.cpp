/*
 * Moves the car by rewriting its rigid body's velocity on every fixed step. FixedUpdate splits the
 * current velocity into forward and sideways parts on the ground plane, changes the forward part
 * by the pedals and shrinks the sideways part by the grip, then joins them again with a turn rate
 * from the steering. Inputs persist between steps, so a driver must set them back to zero to let
 * go.
 */
#include "packs/vehicles/vehicle_control.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/time.h"
#include "platform/transform.h"

namespace vehicles {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

// Moves value toward target by at most maxDelta without passing it: from 0.1 toward 0 with a step
// of 0.3 gives 0, so braking never turns into motion the other way.
float Toward(float value, float target, float maxDelta) {
  if (value < target) return std::min(value + maxDelta, target);
  return std::max(value - maxDelta, target);
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void VehicleControl::Honk() {
  if (engine::AudioSource* horn = hornSound.get()) horn->Play();
}

void VehicleControl::SetInput(float throttle, float steer, float brake, bool handbrake) {
  throttleInput = std::clamp(throttle, -1.0f, 1.0f);
  steerInput = std::clamp(steer, -1.0f, 1.0f);
  brakeInput = std::clamp(brake, 0.0f, 1.0f);
  handbrakeInput = handbrake;
}

// Looks again on the next call while no body has been found.
engine::Rigidbody* VehicleControl::body() const {
  if (engine::Rigidbody* cached = body_.get()) return cached;
  body_ = GetComponent<engine::Rigidbody>();
  return body_.get();
}

engine::Vec3 VehicleControl::FlatForward() const {
  const engine::Transform& own = transform();
  const uint64_t version = own.poseVersion();
  // The flag forces the first computation, since the pose version alone could equal the initial 0.
  if (!flatForwardKept_ || version != flatForwardVersion_) {
    flatForward_ = glm::normalize(Flat(own.forward()));
    flatForwardVersion_ = version;
    flatForwardKept_ = true;
  }
  return flatForward_;
}

float VehicleControl::ForwardSpeed() const {
  const engine::Rigidbody* rigidbody = body();
  if (!rigidbody) return 0;
  return glm::dot(rigidbody->velocity(), FlatForward());
}

float VehicleControl::KilometresPerHour() const { return std::abs(ForwardSpeed()) * 3.6f; }

void VehicleControl::FixedUpdate() {
  engine::Rigidbody* rigidbody = body();
  // A held (kinematic) car ignores its input until it is released.
  if (!rigidbody || rigidbody->isKinematic()) return;
  const float dt = engine::Time::fixedDeltaTime();
  const engine::Vec3 forward = FlatForward();
  // A quarter turn of forward about y: heading (0, 0, 1) gives right (1, 0, 0).
  const engine::Vec3 right{forward.z, 0, -forward.x};
  const engine::Vec3 velocity = rigidbody->velocity();
  float speed = glm::dot(velocity, forward);
  float sideways = glm::dot(velocity, right);

  const float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
  if (throttle > 0) {
    // Within 0.1 of standstill the car counts as stopped and the throttle drives it off. At -5
    // with full throttle and a 0.02 s step, the default brake gives -5 + 0.32 = -4.68.
    if (speed < -0.1f) {
      speed = Toward(speed, 0, brakeDeceleration * throttle * dt);  // forward while reversing brakes
    } else if (speed < topSpeed) {
      speed = std::min(speed + acceleration * throttle * dt, topSpeed);
    }
  } else if (throttle < 0) {
    if (speed > 0.1f) {
      speed = Toward(speed, 0, brakeDeceleration * -throttle * dt);
    } else if (speed > -reverseSpeed) {
      speed = std::max(speed + acceleration * throttle * dt, -reverseSpeed);
    }
  } else {
    speed = Toward(speed, 0, coastDeceleration * dt);
  }
  if (brakeInput > 0) speed = Toward(speed, 0, brakeDeceleration * std::clamp(brakeInput, 0.0f, 1.0f) * dt);
  if (handbrakeInput) speed = Toward(speed, 0, handbrakeDeceleration * dt);
  speed = std::clamp(speed, -reverseSpeed, topSpeed);
  // The share is removed per step, not per second: at grip 0.85 a slide of 2 drops to 0.3, with
  // the handbrake's 0.03 only to 1.94.
  sideways *= 1.0f - std::clamp(handbrakeInput ? handbrakeGrip : grip, 0.0f, 1.0f);

  // Bicycle model: the turn rate follows the speed, so a standing car does not spin.
  const float steerAngle = std::clamp(steerInput, -1.0f, 1.0f) * maxSteerAngle * kDegToRad;
  // The same steering angle as last step (a held wheel) gives the same tangent, bit for bit.
  if (!steerTangentKept_ || std::memcmp(&steerAngle, &steerAngle_, sizeof(float)) != 0) {
    steerTangent_ = std::tan(steerAngle);
    steerAngle_ = steerAngle;
    steerTangentKept_ = true;
  }
  // At speed 10 with default tuning and full steering this is 10 / 2.6 * 0.625, about 2.4 rad/s or
  // 138 degrees, which the clamp cuts to 100. A negative speed reverses the turn.
  float turnRate = speed / std::max(wheelBase, 0.1f) * steerTangent_;
  const float maxRate = maxTurnRate * kDegToRad;
  turnRate = std::clamp(turnRate, -maxRate, maxRate);

  // Distance over radius is radians, hence the division into degrees. The remainder keeps its
  // sign, so reversing can leave a negative roll.
  wheelRoll_ = std::fmod(wheelRoll_ + speed * dt / kWheelRadius / kDegToRad, 360.0f);
  rigidbody->set_velocity(forward * speed + right * sideways);
  rigidbody->set_angularVelocity({0, turnRate, 0});
}

}  // namespace vehicles
