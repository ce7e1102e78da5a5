/*
 * Adds a phone call to the walking controller: its phase hook remembers the current car and queues
 * the delayed ring, which then works on whichever car is known when it fires.
 */
#include "gameplay/phone_ringer.h"

#include "gameplay/krt_game_controller.h"
#include "platform/audio.h"
#include "platform/registry.h"

// The cast gives null both for an unset controller and for one of another kind, so callers need a
// single null check.
PhoneRinger* PhoneRinger::Current() {
  return dynamic_cast<PhoneRinger*>(vehicles::WalkingCharacterController::instance.get());
}

void PhoneRinger::OnPhaseFrame(vehicles::CarEntryPhase phase, float normalizedTime) {
  if (carParts) lastCar_ = carParts.get();
  if (phase == vehicles::CarEntryPhase::CloseDoor && normalizedTime > 0.2f && normalizedTime <= 0.5f) {
    Invoke("MobileRing", 5);
  }
}

void PhoneRinger::MobileRing() {
  if (KRT_GameController* controller = KRT_GameController::Instance.get()) {
    if (controller->Game_Elements.Mobile) controller->Game_Elements.Mobile->SetActive(true);
  }
  // The car the character is in; a ring from the door-closing stretch comes once the
  // character is out, and holds the car it left.
  vehicles::CarParts* car = carParts ? carParts.get() : lastCar_.get();
  // Without a car, or without a body on it, Temp is cleared rather than keeping an earlier body.
  Temp = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
  if (engine::Rigidbody* body = Temp.get()) body->set_isKinematic(true);
  engine::AudioListener::set_pause(true);
}

void RegisterPhoneRingerType() {
  engine::RegisterComponent<PhoneRinger>("PhoneRinger")
      .Base<vehicles::WalkingCharacterController>()
      .Field("Temp", &PhoneRinger::Temp)
      .Op("MobileRing", &PhoneRinger::MobileRing);
}
