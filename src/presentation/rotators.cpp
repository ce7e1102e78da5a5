/*
 * Turns objects a little on each Update, either by rebuilding the local angles from a running
 * total or by adding a fixed turn.
 */
#include "presentation/rotators.h"

#include <cmath>

#include "platform/registry.h"
#include "platform/time.h"
#include "platform/transform.h"

// The two axes that do not spin keep these starting angles.
void ObjectRotator::Start() { OriginalRotate = transform().localEulerAngles(); }

void ObjectRotator::Update() {
  // fmod keeps the sign of the dividend: a negative speed runs between -360 and 0.
  rotateDegree = std::fmod(rotateDegree + RotarSpeed * engine::Time::deltaTime(), 360.0f);
  // The running angle replaces the chosen axis and is not added to it: a start of (10, 20, 30)
  // about Y at 90 degrees gives (10, 90, 30).
  engine::Vec3 euler = OriginalRotate;
  switch (RotateAxis) {
    case Axis::Y: euler.y = rotateDegree; break;
    case Axis::Z: euler.z = rotateDegree; break;
    default: euler.x = rotateDegree; break;  // X, and values outside the enumeration
  }
  transform().set_localEulerAngles(euler);
}

void GRCamRotate::Update() { transform().RotateLocalY(kDegreesPerFrame); }

void RegisterRotatorTypes() {
  engine::RegisterEnum<ObjectRotator::Axis>("Axis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
  engine::RegisterComponent<ObjectRotator>("ObjectRotator")
      .Field("RotateAxis", &ObjectRotator::RotateAxis)
      .Field("RotarSpeed", &ObjectRotator::RotarSpeed)
      .Field("rotateDegree", &ObjectRotator::rotateDegree)
      .Field("OriginalRotate", &ObjectRotator::OriginalRotate);
  engine::RegisterComponent<GRCamRotate>("GRCamRotate");
}
