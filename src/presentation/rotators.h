#pragma once
// Show turning: ObjectRotator spins an object about one local axis at a speed in degrees per
// second; GRCamRotate turns a camera rig about its own up axis by a fixed step each frame.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/math.h"

class ObjectRotator : public engine::Behaviour {
 public:
  enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

  Axis RotateAxis = Axis::X;
  float RotarSpeed = 0;
  float rotateDegree = 0;
  engine::Vec3 OriginalRotate{0, 0, 0};

  void Start() override;
  void Update() override;
};

class GRCamRotate : public engine::Behaviour {
 public:
  // Per frame, not per second: the turning speed follows the frame rate.
  static constexpr float kDegreesPerFrame = 0.3f;
  void Update() override;
};

void RegisterRotatorTypes();
