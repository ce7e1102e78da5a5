/*
 * Carries driving requests to the car in two halves that meet at the backend's event queue.
 * QueueDrive and QueueGetInOrOut turn a request into events of this pad. When the feed is polled,
 * OnEvent receives them, folds them into applied_ and passes the whole held state to the scene's
 * input controller. queued_ records what was sent and applied_ what arrived, so the two may differ
 * until the poll.
 */
#include "runner/pad_controls.h"

#include <algorithm>

namespace runner {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::ControllerEvent;

bool PadControls::OnEvent(const ControllerEvent& event) {
  if (event.device != kDevice) return false;
  if (event.kind == ControllerEvent::Kind::Axis) {
    const float value = std::clamp(event.value, -1.0f, 1.0f);
    switch (event.axis) {
      case ControllerAxis::LeftX: applied_.steer = value; break;
      case ControllerAxis::RightTrigger: applied_.forward = std::max(value, 0.0f); break;
      case ControllerAxis::LeftTrigger: applied_.back = std::max(value, 0.0f); break;
      case ControllerAxis::RightY: applied_.brake = std::max(value, 0.0f); break;
      // An unmapped axis is still this pad's event, so it is consumed and not passed on as a
      // player's.
      default: return true;
    }
    Apply();
  } else if (event.kind == ControllerEvent::Kind::Button) {
    if (event.button == ControllerButton::B) {
      applied_.handbrake = event.pressed;
      // Only the press acts; the release is swallowed. Whether it means in or out is decided on
      // delivery, from isDriving at that moment.
      Apply();
    } else if (event.button == ControllerButton::A && event.pressed) {
      vehicles::InputController* controls = vehicles::InputController::instance.get();
      if (!controls) return true;
      if (vehicles::InputController::isDriving) {
        controls->GetOut();
      } else {
        controls->GetIn();
      }
    }
  } else if (event.kind == ControllerEvent::Kind::Disconnected) {
    // Lets go of everything, so that a pad that is gone does not leave the throttle held.
    applied_ = {};
    Apply();
  }
  return true;
}

void PadControls::Apply() const {
  if (vehicles::InputController* controls = vehicles::InputController::instance.get()) {
    // The two triggers join into one signed throttle: forward 0 and back 0.4 give -0.4.
    controls->SetHeldInput(applied_.forward - applied_.back, applied_.steer, applied_.brake, applied_.handbrake);
  }
}

void PadControls::QueueDrive(engine::HeadlessBackend& feed, const vehicles::DriveInput& wanted) {
  if (vehicles::InputController::instance.get() != target_.get()) {
    target_ = vehicles::InputController::instance.get();
    resend_ = true;
  }
  // The flag is taken and cleared first, so one full resend covers this call and later calls send
  // only changes.
  const bool all = resend_;
  resend_ = false;
  const auto axis = [&](ControllerAxis which, float& last, float value) {
    if (value == last && !all) return;
    last = value;
    ControllerEvent event;
    event.device = kDevice;
    event.kind = ControllerEvent::Kind::Axis;
    event.axis = which;
    event.value = value;
    feed.QueueController(event);
  };
  // A throttle of -0.5 becomes right trigger 0 and left trigger 0.5. Going there from 0.5 sends
  // both, so the old trigger is released.
  const float throttle = std::clamp(wanted.throttle, -1.0f, 1.0f);
  axis(ControllerAxis::LeftX, queued_.steer, std::clamp(wanted.steer, -1.0f, 1.0f));
  axis(ControllerAxis::RightTrigger, queued_.forward, std::max(throttle, 0.0f));
  axis(ControllerAxis::LeftTrigger, queued_.back, std::max(-throttle, 0.0f));
  axis(ControllerAxis::RightY, queued_.brake, std::clamp(wanted.brake, 0.0f, 1.0f));
  if (wanted.handbrake != queued_.handbrake || all) {
    queued_.handbrake = wanted.handbrake;
    ControllerEvent event;
    event.device = kDevice;
    event.kind = ControllerEvent::Kind::Button;
    event.button = ControllerButton::B;
    event.pressed = wanted.handbrake;
    feed.QueueController(event);
  }
}

void PadControls::QueueGetInOrOut(engine::HeadlessBackend& feed) {
  ControllerEvent event;
  event.device = kDevice;
  event.kind = ControllerEvent::Kind::Button;
  event.button = ControllerButton::A;
  event.pressed = true;
  feed.QueueController(event);
  event.pressed = false;
  feed.QueueController(event);
  resend_ = true;
}

}  // namespace runner
