#pragma once
// Third-person character motor: walks and turns a character from a move vector. Switched off,
// it ignores moves, so whoever holds the character (a car seat, a script) can place it freely.
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace motor {

class ThirdPersonCharacter final : public engine::Behaviour {
 public:
  float moveSpeed = 2.5f;   // units per second at full input
  float turnSpeed = 360;    // degrees per second toward the move direction
  // Name of the animator float that follows the walking speed (0..1); skipped when the
  // character's controller has no such parameter.
  std::string speedParameter = "Speed";

  // Moves for this frame's scaled time along `move` (world space; the height is ignored and
  // a length above 1 counts as 1) and turns toward it. Does nothing while switched off.
  void Move(engine::Vec3 move);
  float forwardAmount() const { return forwardAmount_; }

  void OnDisable() override;

 private:
  void ReportSpeed(float amount);
  float forwardAmount_ = 0;
};

}  // namespace motor

namespace packs {
void RegisterMotorTypes();
}  // namespace packs
