/*
 * Turns a move vector into a step and a limited turn on the ground plane, then passes the input
 * amount to the animator. A move too small to act on still reports its amount, so the animation
 * can settle to rest.
 */
#include "packs/motor/third_person_character.h"

#include <cmath>

#include "platform/animation.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace motor {

void ThirdPersonCharacter::Move(engine::Vec3 move) {
  if (!isActiveAndEnabled()) return;
  engine::Vec3 flat{move.x, 0, move.z};
  float amount = glm::length(flat);
  // Dropped before a NaN or infinite value can reach the position or rotation.
  if (!std::isfinite(amount)) return;
  // Shorter vectors keep their length, so half input walks at half speed, while (3, 0, 4) becomes
  // (0.6, 0, 0.8).
  if (amount > 1) {
    flat /= amount;
    amount = 1;
  }
  const float dt = engine::Time::deltaTime();
  engine::Transform& self = transform();
  // A vector near zero gives no direction to face, so the heading is kept.
  if (amount > 1e-4f) {
    const engine::Quat facing = engine::math::LookRotation(flat);
    self.set_rotation(engine::math::RotateTowards(self.rotation(), facing, turnSpeed * dt));
    self.set_position(self.position() + flat * (moveSpeed * dt));
  }
  ReportSpeed(amount);
}

void ThirdPersonCharacter::OnDisable() { ReportSpeed(0); }

void ThirdPersonCharacter::ReportSpeed(float amount) {
  forwardAmount_ = amount;
  auto* animator = GetComponent<engine::Animator>();
  if (animator && !speedParameter.empty() && animator->HasParameter(speedParameter)) {
    animator->SetFloat(speedParameter, amount);
  }
}

}  // namespace motor

namespace packs {
void RegisterMotorTypes() {
  engine::RegisterComponent<motor::ThirdPersonCharacter>("ThirdPersonCharacter")
      .Field("moveSpeed", &motor::ThirdPersonCharacter::moveSpeed)
      .Field("turnSpeed", &motor::ThirdPersonCharacter::turnSpeed)
      .Field("speedParameter", &motor::ThirdPersonCharacter::speedParameter);
}
}  // namespace packs
