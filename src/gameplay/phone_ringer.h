#pragma once
// The player's walking character, with the phone call the game adds to it: `MobileRing`
// shows the phone panel, holds the car the character is in (remembered in `Temp`) and pauses
// the sound. Besides the parking zones' `Call`, every frame in which the character, out of
// the car, closes the door (0.2 < nt <= 0.5) schedules a ring 5 seconds later.
#include "packs/vehicles/walking_character.h"
#include "platform/physics.h"

class PhoneRinger : public vehicles::WalkingCharacterController {
 public:
  engine::Ref<engine::Rigidbody> Temp;

  void MobileRing();
  // The ringer of the running scene, none when its character controller is another kind.
  static PhoneRinger* Current();

 protected:
  void OnPhaseFrame(vehicles::CarEntryPhase phase, float normalizedTime) override;

 private:
  engine::Ref<vehicles::CarParts> lastCar_;  // the car the character last got out of
};

void RegisterPhoneRingerType();
