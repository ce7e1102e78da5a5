#pragma once
// Game controllers onto the engine's input: the right trigger is the throttle, the left the
// brake, the left stick steers; A gets in or out (E), B is the handbrake (space), Start and
// Back are the back key (escape), Y switches the camera view (C). Only the first controller
// connected drives; when it is unplugged, what it held is let go and the keyboard goes on.
#include <array>

#include "engine/backend/backend.h"
#include "engine/services/input_state.h"

namespace engine {

class ControllerInput {
 public:
  void OnController(const ControllerEvent& event);
  int activeDevice() const { return device_; }

 private:
  void ReleaseAll();

  int device_ = -1;
  std::array<bool, kKeyCount> held_{};
};

}  // namespace engine
