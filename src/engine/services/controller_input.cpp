/*
 * Turns the events of one adopted controller into key and axis states on Input, ignoring other
 * devices while it is connected. The keys it sets are also remembered in held_, so that a
 * disconnect can release them.
 */
#include "engine/services/controller_input.h"

#include <spdlog/fmt/fmt.h>

#include "platform/log.h"

namespace engine {

namespace {
KeyCode KeyFor(ControllerButton button) {
  switch (button) {
    case ControllerButton::A: return KeyCode::E;
    case ControllerButton::B: return KeyCode::Space;
    case ControllerButton::Start:
    case ControllerButton::Back: return KeyCode::Escape;
    case ControllerButton::Y: return KeyCode::C;
    case ControllerButton::X: return KeyCode::H;
    default: return KeyCode::None;
  }
}

// Rescales what lies beyond the zone so the output starts from 0 at its edge without a jump: with
// zone 0.15, 0.575 gives 0.425 / 0.85 = 0.5, and -0.575 gives -0.5.
float DeadZone(float value, float zone) {
  if (value > -zone && value < zone) return 0;
  const float sign = value < 0 ? -1.0f : 1.0f;
  return sign * (sign * value - zone) / (1 - zone);
}
}  // namespace

void ControllerInput::ReleaseAll() {
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    // Only keys recorded as held by the controller are let go; the others are left as they are.
    if (held_[i]) Input::SetKey(static_cast<KeyCode>(i), false);
    held_[i] = false;
  }
  for (auto axis : {Input::Axis::Throttle, Input::Axis::Brake, Input::Axis::Steer}) Input::SetAxis(axis, 0);
}

void ControllerInput::OnController(const ControllerEvent& event) {
  switch (event.kind) {
    case ControllerEvent::Kind::Connected:
      if (device_ < 0) device_ = event.device;
      return;
    case ControllerEvent::Kind::Disconnected:
      if (event.device != device_) return;
      ReleaseAll();
      device_ = -1;
      log::Info("Game controller disconnected; the keyboard still drives");
      return;
    case ControllerEvent::Kind::Button: {
      // Adopting on input as well as on connection lets a second controller, already plugged in,
      // take over after the first has gone.
      if (device_ < 0) device_ = event.device;
      if (event.device != device_) return;
      const KeyCode key = KeyFor(event.button);
      if (key == KeyCode::None) return;
      held_[static_cast<std::size_t>(key)] = event.pressed;
      Input::SetKey(key, event.pressed);
      return;
    }
    case ControllerEvent::Kind::Axis:
      if (device_ < 0) device_ = event.device;
      if (event.device != device_) return;
      switch (event.axis) {
        case ControllerAxis::RightTrigger: Input::SetAxis(Input::Axis::Throttle, DeadZone(event.value, 0.05f)); break;
        case ControllerAxis::LeftTrigger: Input::SetAxis(Input::Axis::Brake, DeadZone(event.value, 0.05f)); break;
        case ControllerAxis::LeftX: Input::SetAxis(Input::Axis::Steer, DeadZone(event.value, 0.15f)); break;
        default: break;
      }
      return;
  }
}

}  // namespace engine
