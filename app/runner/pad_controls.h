#pragma once
// The runner's own game controller at the backend seam, so every drive a script or the
// autopilot makes reaches the car as pad events and lands in a recording. It is a device of
// its own (kDevice), mapped exactly, without dead zones; a player's controllers go on to the
// engine's controller input. Its mapping:
//   left stick x         steering, -1 (left) .. 1 (right)
//   right trigger        throttle, 0..1
//   left trigger         backward throttle, 0..1 (brakes, then reverses)
//   right stick pulled   brake, 0..1 (right stick y, positive down)
//   B held               handbrake
//   A                    get in, or get out while driving
#include "engine/backend/headless_backend.h"
#include "packs/vehicles/input_controller.h"

namespace runner {

class PadControls {
 public:
  static constexpr int kDevice = 100;

  // What reaches the engine: an event of this pad is applied to the scene's input controller
  // (true); any other is left to the caller (false).
  bool OnEvent(const engine::ControllerEvent& event);

  // What a driver asks for: queued on the feed as the pad events that differ from the last
  // ones queued. Delivered at the backend's next poll.
  void QueueDrive(engine::HeadlessBackend& feed, const vehicles::DriveInput& wanted);
  void QueueGetInOrOut(engine::HeadlessBackend& feed);

 private:
  struct Channels {
    float steer = 0, forward = 0, back = 0, brake = 0;
    bool handbrake = false;
  };
  void Apply() const;
  Channels applied_;
  Channels queued_;
  // A new scene's input controller, or one that let go of its input at a get-out, has none
  // of the held channels: the next drive sends them all again.
  engine::Ref<vehicles::InputController> target_;
  bool resend_ = true;
};

}  // namespace runner
