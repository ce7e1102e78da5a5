/*
 * Sums keys, pad axes, touch buttons and held script input into one clamped DriveInput, and keeps
 * the shared isDriving flag. Awake publishes the controller in a static reference, and
 * CurrentInput computes the result through it on each call instead of storing one per frame. GetIn
 * and GetOut switch the flag and pass the action to the walking character when there is one;
 * TakeWheel raises it without one.
 */
#include "packs/vehicles/input_controller.h"

#include <algorithm>
#include <cmath>

#include "packs/vehicles/car_parts.h"
#include "packs/vehicles/vehicle_control.h"
#include "packs/vehicles/walking_character.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/time.h"

namespace vehicles {

void InputController::Awake() {
  instance = this;
  isDriving = false;  // a new scene starts on foot
}

// Clears the reference only if it still points here, so a controller that woke later keeps its
// place.
void InputController::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void InputController::Update() {
  if (engine::GameObject* touch = touchControlsUI.get()) {
    const bool wanted = controlMode == 2 && isDriving;
    if (touch->activeSelf() != wanted) touch->SetActive(wanted);
    if (!wanted) {
      // A button hidden while pressed may never report its release, so the holds are dropped here;
      // otherwise the next drive could start with the gas down.
      gasHeld_ = reverseHeld_ = leftHeld_ = rightHeld_ = handbrakeHeld_ = false;
    }
  }
  // A passenger at the door raises the get-in control; at the wheel it offers nothing and, in
  // touch mode, would sit over the gas button.
  if (isDriving) {
    if (engine::GameObject* getIn = getInVehicleUI.get(); getIn && getIn->activeSelf()) getIn->SetActive(false);
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::H)) Horn();
  if (!engine::Input::GetKeyDown(engine::KeyCode::E)) return;
  if (isDriving) {
    GetOut();
  } else {
    GetIn();
  }
}

DriveInput InputController::CurrentInput() {
  InputController* controller = instance.get();
  return controller ? controller->Read() : DriveInput{};
}

DriveInput InputController::Read() const {
  using engine::Input;
  using engine::KeyCode;
  DriveInput input = held_;
  float throttle = input.throttle;
  float steer = input.steer;
  if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) throttle += 1;
  if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) throttle -= 1;
  if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) steer += 1;
  if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) steer -= 1;
  if (Input::GetKey(KeyCode::Space)) input.handbrake = true;
  // The brake trigger lowers the throttle and leaves input.brake alone, which comes from held
  // script input only.
  throttle += Input::GetAxis(Input::Axis::Throttle) - Input::GetAxis(Input::Axis::Brake);
  steer += Input::GetAxis(Input::Axis::Steer);
  if (controlMode == 2) {
    // Auto gas gives way to reverse: with reverse held, gas is false and the sum is -1. Pressing
    // the gas button and reverse together cancels to 0.
    const bool gas = gasHeld_ || (autoAccelerate && !reverseHeld_ && !handbrakeHeld_);
    throttle += (gas ? 1.0f : 0.0f) - (reverseHeld_ ? 1.0f : 0.0f);
    steer += (rightHeld_ ? 1.0f : 0.0f) - (leftHeld_ ? 1.0f : 0.0f);
    input.handbrake = input.handbrake || handbrakeHeld_;
  }
  // A NaN or infinite sensitivity counts as 1 and a negative one as 0, so steering is never
  // mirrored.
  const float sensitivity = std::isfinite(steerSensitivity) ? std::max(steerSensitivity, 0.0f) : 1.0f;
  input.throttle = std::clamp(throttle, -1.0f, 1.0f);
  input.steer = std::clamp(steer * sensitivity, -1.0f, 1.0f);
  return input;
}

void InputController::SetHeldInput(float throttle, float steer, float brake, bool handbrake) {
  held_ = {std::clamp(throttle, -1.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f),
           std::clamp(brake, 0.0f, 1.0f), handbrake};
}

void InputController::Horn() {
  if (!isDriving) return;  // on foot there is no horn to press
  // A paused or held game (pause panel, full-screen ad, phone call) takes no horn.
  if (engine::Time::timeScale() <= 0 || engine::AudioListener::pause()) return;
  WalkingCharacterController* walker = WalkingCharacterController::instance.get();
  CarParts* car = walker ? walker->carParts.get() : nullptr;
  if (auto* control = car ? car->GetComponent<VehicleControl>() : nullptr) control->Honk();
}

void InputController::GetIn() {
  WalkingCharacterController* walker = WalkingCharacterController::instance.get();
  // Without a walking character the search is skipped and driving starts at once.
  if (walker && !walker->GetIntoNearestCar()) return;  // no car close enough: still on foot
  isDriving = true;
  if (getInVehicleUI) getInVehicleUI->SetActive(false);
  if (getOutVehicleUI) getOutVehicleUI->SetActive(true);
}

void InputController::TakeWheel() {
  isDriving = true;
  handedCar_ = true;
  if (getInVehicleUI) getInVehicleUI->SetActive(false);
  if (getOutVehicleUI) getOutVehicleUI->SetActive(false);
}

void InputController::GetOut() {
  if (!isDriving || handedCar_) return;
  isDriving = false;
  // Drops held script input, so it does not carry over into the next drive.
  held_ = {};
  if (WalkingCharacterController* walker = WalkingCharacterController::instance.get()) walker->GetOutOfCar();
  if (getOutVehicleUI) getOutVehicleUI->SetActive(false);
}

}  // namespace vehicles
