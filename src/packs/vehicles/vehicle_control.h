#pragma once
// Arcade car handling on the car's rigid body: throttle, brake and reverse, steering that
// turns with speed, a handbrake, lateral grip so the car does not slide sideways, and a top
// speed. Driving input comes from whoever drives the car (AIVehicle, for both the traffic
// brain and the player's input). Without meshes of its own, the front end draws it as a body
// with wheels that roll and steer, and lamps that follow the pedals.
#include <cstdint>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace vehicles {

class VehicleControl : public engine::Behaviour, public engine::ModelSource {
 public:
  // --- tuning (units per second, degrees)
  float acceleration = 8;           // at full throttle
  float brakeDeceleration = 16;     // at full brake
  float coastDeceleration = 1.5f;   // rolling resistance without throttle
  float handbrakeDeceleration = 9;
  float topSpeed = 25;
  float reverseSpeed = 6;
  float maxSteerAngle = 32;
  float wheelBase = 2.6f;
  float maxTurnRate = 100;          // degrees per second
  float grip = 0.85f;               // share of sideways speed removed every step
  float handbrakeGrip = 0.03f;
  // The door sounds; the passengers and the walking character play them.
  engine::Ref<engine::AudioSource> openDoorSound;
  engine::Ref<engine::AudioSource> closeDoorSound;
  engine::Ref<engine::AudioSource> hornSound;
  // While nobody drives it, the car shows where it waits: its corner lamps blink and a marker
  // hovers over its roof, lit, so it is found in the dark (the game sets it on the player's car).
  bool waitingLights = false;
  // Nobody at the wheel: neither the player nor the traffic brain drives it.
  bool Unattended() const;

  // Sounds the horn (its clip from the start); nothing without a horn source.
  void Honk();

  // --- input, held until changed: throttle -1..1 (below 0 brakes, then reverses),
  // steering -1 (left) .. 1 (right), brake 0..1.
  float throttleInput = 0;
  float steerInput = 0;
  float brakeInput = 0;
  bool handbrakeInput = false;
  void SetInput(float throttle, float steer, float brake, bool handbrake);

  // Signed speed along the car's forward axis.
  float ForwardSpeed() const;
  float KilometresPerHour() const;
  engine::Rigidbody* body() const;

  void FixedUpdate() override;
  void AddModel(engine::Model& model) const override;  // vehicle_model.cpp

  static constexpr float kWheelRadius = 0.36f;
  // How far the wheels have turned, in degrees, from the distance driven.
  float wheelRoll() const { return wheelRoll_; }

 private:
  void AddBody(engine::Model& model, engine::Vec3 size, engine::Vec3 centre) const;
  void AddWaitingLights(engine::Model& model, engine::Vec3 size, engine::Vec3 centre) const;
  // The heading on the ground plane, unit length; kept while the transform has not changed
  // (the driver and the controller both read it on every step).
  engine::Vec3 FlatForward() const;
  float wheelRoll_ = 0;
  mutable engine::Ref<engine::Rigidbody> body_;  // looked up once and kept
  mutable engine::Vec3 flatForward_{0, 0, 1};
  mutable uint64_t flatForwardVersion_ = 0;
  mutable bool flatForwardKept_ = false;
  float steerAngle_ = 0;  // radians, as last turned into steerTangent_
  float steerTangent_ = 0;
  bool steerTangentKept_ = false;
};

}  // namespace vehicles
