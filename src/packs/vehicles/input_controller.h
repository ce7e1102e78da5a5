#pragma once
// The player's driving controls: keys (arrows or WASD, space for the handbrake), a game
// controller's triggers and stick, held on-screen buttons in touch mode, and held script
// input. Also the horn, the get-in and get-out actions (E toggles them) and the flag that tells everyone
// the player is driving.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace vehicles {

struct DriveInput {
  float throttle = 0;
  float steer = 0;
  float brake = 0;
  bool handbrake = false;
};

class InputController : public engine::Behaviour {
 public:
  static inline engine::Ref<InputController> instance;
  // True while the player drives: raised by GetIn, cleared by GetOut.
  static inline bool isDriving = false;

  int controlMode = 1;  // 1 simple (keys), 2 touch (on-screen buttons)
  float steerSensitivity = 1;  // scales the steering before it is held to -1..1
  bool autoAccelerate = false;  // touch mode: full gas unless reverse or the handbrake is held
  engine::Ref<engine::GameObject> getInVehicleUI;
  engine::Ref<engine::GameObject> getOutVehicleUI;
  // The on-screen gas, brake, steering and handbrake buttons: shown while the player drives
  // in touch mode.
  engine::Ref<engine::GameObject> touchControlsUI;

  // The driving input of this frame, none when there is no controller.
  static DriveInput CurrentInput();

  // Actions, also bound to the on-screen get-in and get-out buttons.
  void GetIn();
  void GetOut();
  // The player is put at the wheel of a car without walking to it (the parking lot hands the
  // car over at the gate): driving from now on, no get-in control, and no getting out, since
  // there is no character to step out.
  void TakeWheel();

  // Held input from scripts and tests, added to keys and buttons until changed.
  void SetHeldInput(float throttle, float steer, float brake, bool handbrake);

  // The horn of the car the player drives (H, the pad's X, the touch mode's horn button).
  void Horn();

  // On-screen buttons: each pair is bound to the button's press and release.
  void GasDown() { gasHeld_ = true; }
  void GasUp() { gasHeld_ = false; }
  void ReverseDown() { reverseHeld_ = true; }
  void ReverseUp() { reverseHeld_ = false; }
  void LeftDown() { leftHeld_ = true; }
  void LeftUp() { leftHeld_ = false; }
  void RightDown() { rightHeld_ = true; }
  void RightUp() { rightHeld_ = false; }
  void HandbrakeDown() { handbrakeHeld_ = true; }
  void HandbrakeUp() { handbrakeHeld_ = false; }

  DriveInput Read() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  DriveInput held_;
  bool gasHeld_ = false;
  bool reverseHeld_ = false;
  bool leftHeld_ = false;
  bool rightHeld_ = false;
  bool handbrakeHeld_ = false;
  bool handedCar_ = false;
};

}  // namespace vehicles
