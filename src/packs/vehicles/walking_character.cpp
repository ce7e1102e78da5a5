/*
 * Moves a character on foot and runs getting into and out of a car as a chain of timed phases.
 * Update walks while the phase is None and waits while it is Driving; in between it measures a
 * normalized time, reports it to the hook and listeners, and calls FinishPhase once it reaches 1.
 * FinishPhase does the work due at that point and hands the next phase to Begin, which restarts
 * the clock, sound and animation. GetIntoNearestCar and GetOutOfCar start the two halves of the
 * chain, and carParts holds the car throughout.
 */
#include "packs/vehicles/walking_character.h"

#include <algorithm>
#include <cmath>

#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/character_model.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace vehicles {

namespace {
void PlaySound(const engine::Ref<engine::AudioSource>& sound) {
  if (engine::AudioSource* source = sound.get()) source->Play();
}

// What the "player_character" controller plays in each phase, and the "CarStatus" it sets.
// Opening the door from the driver's seat has no clip of its own: the driving pose holds
// and that phase keeps to the clock.
struct PhaseAnimation {
  // Null makes AnimatePhase return with phaseAnimated_ still false, which is what puts the phase
  // on the clock.
  const char* state;
  float carStatus;
};

PhaseAnimation AnimationOf(CarEntryPhase phase) {
  switch (phase) {
    case CarEntryPhase::OpenDoor: return {"Open Door", 1};
    case CarEntryPhase::GetIn: return {"Get In", 2};
    case CarEntryPhase::CloseDoorInside: return {"Close Door Inside", 3};
    case CarEntryPhase::Driving: return {"Drive", 4};
    // Repeats the 4 of Driving, so the parameter does not change until GetOut sets 5.
    case CarEntryPhase::OpenDoorOutside: return {nullptr, 4};
    case CarEntryPhase::GetOut: return {"Get Out", 5};
    case CarEntryPhase::CloseDoor: return {"Close Door", 6};
    case CarEntryPhase::None: return {"Idle", 0};
  }
  return {nullptr, 0};
}

AIVehicle* Driver(const CarParts* car) { return car ? car->GetComponent<AIVehicle>() : nullptr; }
}  // namespace

void WalkingCharacterController::Awake() { instance = this; }

void WalkingCharacterController::OnDestroy() {
  // The latest Awake wins the slot, so an older controller being destroyed must not clear a newer
  // one's entry.
  if (instance.get() == this) instance = nullptr;
}

engine::GameObject& WalkingCharacterController::Character() const {
  return character ? *character : gameObject();
}

CarParts* WalkingCharacterController::NearestCar() const {
  const engine::Vec3 from = Character().transform().position();
  CarParts* best = nullptr;
  // Serves as both reach limit and running minimum: with 4, doors at 5, 3 and 3.5 are rejected,
  // taken and rejected. A door at exactly 4 counts, and on a tie the later car wins.
  float bestDistance = getInDistance;
  for (CarParts* car : engine::FindObjectsOfType<CarParts>()) {
    // A car with no AIVehicle counts as free.
    const AIVehicle* driver = car->GetComponent<AIVehicle>();
    if (driver && (driver->vehicleStatus == VehicleStatus::AI || driver->vehicleStatus == VehicleStatus::Player)) {
      continue;  // taken
    }
    const engine::Transform& door = car->driverDoor ? *car->driverDoor : car->transform();
    engine::Vec3 gap = door.position() - from;
    // Height is ignored: a door 3 along and 4 up is 3 away, not 5.
    gap.y = 0;
    const float distance = glm::length(gap);
    if (distance <= bestDistance) {
      best = car;
      bestDistance = distance;
    }
  }
  return best;
}

bool WalkingCharacterController::GetIntoNearestCar() {
  if (phase_ != CarEntryPhase::None) return false;
  CarParts* car = NearestCar();
  if (!car) return false;
  carParts = car;
  // Walk, which sets this velocity each frame, stops running once the phase leaves None; the last
  // walking speed would otherwise carry on through the phases.
  if (auto* body = Character().GetComponent<engine::Rigidbody>()) body->set_velocity({0, 0, 0});
  if (car->driverDoor) Character().transform().set_position(car->driverDoor->position());
  Begin(CarEntryPhase::OpenDoor);
  return true;
}

void WalkingCharacterController::GetOutOfCar() {
  if (phase_ != CarEntryPhase::Driving) return;
  TakeCarBack();
  Begin(CarEntryPhase::OpenDoorOutside);
}

// A car's driver component may sit disabled in its template (the spawner leaves it so in city
// levels); its fixed update is what passes the player's input to the car.
void WalkingCharacterController::HandCarToPlayer(CarParts& car) {
  AIVehicle* driver = Driver(&car);
  if (!driver) return;
  // Must be read before the next line enables the driver; TakeCarBack uses it to decide whether to
  // switch the driver off again.
  driverEnabledHere_ = !driver->enabled();
  driver->set_enabled(true);
  driver->vehicleStatus = VehicleStatus::Player;
}

void WalkingCharacterController::TakeCarBack() {
  AIVehicle* driver = Driver(carParts.get());
  if (!driver) return;
  // Neither AI nor Player, so NearestCar offers this car again.
  driver->vehicleStatus = VehicleStatus::EmptyOn;
  if (!driverEnabledHere_) return;
  // Switched off again as it was found, with the brakes on so the car does not roll away.
  if (auto* control = carParts->GetComponent<VehicleControl>()) control->SetInput(0, 0, 1, true);
  driver->set_enabled(false);
  driverEnabledHere_ = false;
}

void WalkingCharacterController::Begin(CarEntryPhase phase) {
  phase_ = phase;
  phaseElapsed_ = 0;
  const VehicleControl* control = carParts ? carParts->GetComponent<VehicleControl>() : nullptr;
  switch (phase) {
    case CarEntryPhase::OpenDoor:
    case CarEntryPhase::OpenDoorOutside:
      if (control) PlaySound(control->openDoorSound);
      break;
    case CarEntryPhase::GetOut: {
      CarParts* car = carParts.get();
      if (car) {
        // Without a door the exit is 2 units to the car's left: a car at x = 10 whose right is +x
        // gives x = 8.
        const engine::Vec3 door = car->driverDoor ? car->driverDoor->position()
                                                  : car->transform().position() - car->transform().right() * 2.0f;
        // Moved before being shown, so the character appears at the door and not where it was
        // hidden.
        Character().transform().set_position(door);
      }
      SetCharacterShown(true);
      break;
    }
    case CarEntryPhase::CloseDoor:
      if (TrafficManager* manager = TrafficManager::instance.get()) manager->FollowCharacter();
      if (control) PlaySound(control->closeDoorSound);
      break;
    case CarEntryPhase::CloseDoorInside:
      if (control) PlaySound(control->closeDoorSound);
      break;
    default:
      break;
  }
  AnimatePhase();  // after the character is shown for getting out
}

float WalkingCharacterController::PhaseLength() const {
  switch (phase_) {
    case CarEntryPhase::OpenDoor:
    case CarEntryPhase::OpenDoorOutside:
      return openDoorTime;
    case CarEntryPhase::GetIn:
      return getInTime;
    case CarEntryPhase::GetOut:
      return getOutTime;
    case CarEntryPhase::CloseDoorInside:
    case CarEntryPhase::CloseDoor:
      return closeDoorTime;
    default:
      return 0;
  }
}

void WalkingCharacterController::AnimatePhase() {
  // Cleared first so that each early return below leaves the phase on the clock.
  phaseAnimated_ = false;
  engine::Animator* playing = animator.get();
  if (!playing) return;
  const PhaseAnimation animation = AnimationOf(phase_);
  playing->SetFloat("CarStatus", animation.carStatus);
  playing->SetBool("DriveCar", phase_ != CarEntryPhase::None);
  if (!animation.state) return;
  // An unknown state leaves the layer as it was, so the name is compared afterwards to learn
  // whether this phase's clip is really playing.
  playing->Play(animation.state, 0, 0);  // warns once when the controller lacks the state
  // A hidden or disabled animator does not advance (the character is hidden inside the car).
  phaseAnimated_ = playing->GetCurrentAnimatorStateInfo(0).IsName(animation.state) && playing->isActiveAndEnabled();
}

float WalkingCharacterController::PhaseNormalizedTime() const {
  const engine::Animator* playing = phaseAnimated_ ? animator.get() : nullptr;
  // Checked again because the animator may be switched off in mid-phase. The clock can then take
  // over, since Update adds to phaseElapsed_ in animated phases too.
  if (playing && playing->isActiveAndEnabled()) {
    const engine::AnimatorStateInfo info = playing->GetCurrentAnimatorStateInfo(0);
    // Moved on by the controller's own transitions: the phase's clip has played out.
    return info.IsName(AnimationOf(phase_).state) ? info.normalizedTime : 1.0f;
  }
  const float length = PhaseLength();
  // With a length of 0.6 and 0.3 elapsed this gives 0.5. A length of 0 gives 1, which avoids the
  // division and ends the phase on its first update.
  return length <= 0 ? 1.0f : phaseElapsed_ / length;
}

void WalkingCharacterController::FinishPhase() {
  // Kept in a local because Begin overwrites phase_; OnPhaseEnd runs before the next phase begins.
  const CarEntryPhase ended = phase_;
  OnPhaseEnd(ended);
  switch (ended) {
    case CarEntryPhase::OpenDoor:
      Begin(CarEntryPhase::GetIn);
      break;
    case CarEntryPhase::GetIn:
      SetCharacterShown(false);
      Begin(CarEntryPhase::CloseDoorInside);
      break;
    case CarEntryPhase::CloseDoorInside:
      if (CarParts* car = carParts.get()) {
        HandCarToPlayer(*car);
        if (TrafficManager* manager = TrafficManager::instance.get()) {
          manager->FollowVehicle(car->transform());
          if (manager->vehicleCamera) manager->vehicleCamera->SetCameraViews(car->cameraViews);
        }
      }
      Begin(CarEntryPhase::Driving);
      break;
    case CarEntryPhase::OpenDoorOutside:
      Begin(CarEntryPhase::GetOut);
      break;
    case CarEntryPhase::GetOut:
      Begin(CarEntryPhase::CloseDoor);
      break;
    case CarEntryPhase::CloseDoor:
      carParts = nullptr;
      Begin(CarEntryPhase::None);
      break;
    default:
      break;
  }
}

void WalkingCharacterController::AddModel(engine::Model& model) const {
  const engine::GameObject& body = Character();
  if (!characterShown_ || &body != &gameObject()) return;
  if (!body.GetComponentsInChildren<engine::MeshRenderer>(true).empty()) return;
  AddCharacterModel(animator.get(), {0.85f, 0.35f, 0.1f, 1}, model);
}

void WalkingCharacterController::SetCharacterShown(bool shown) {
  // AddModel reads this flag, as the figure it draws has no MeshRenderer to switch off.
  characterShown_ = shown;
  engine::GameObject& body = Character();
  // A separate character can be deactivated whole. Doing that to the controller's own object would
  // stop Update, and the phases with it.
  if (&body != &gameObject()) {
    body.SetActive(shown);
    return;
  }
  // The controller lives on the character itself: hide its shape, not the object.
  for (auto* collider : body.GetComponents<engine::Collider>()) collider->set_enabled(shown);
  for (auto* renderer : body.GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->set_enabled(shown);
  // With its colliders off, a hidden body left to the simulation could fall through the ground.
  if (auto* rigidbody = body.GetComponent<engine::Rigidbody>()) rigidbody->set_isKinematic(!shown);
}

void WalkingCharacterController::Update() {
  if (phase_ == CarEntryPhase::None) {
    if (!InputController::isDriving) Walk();
    return;
  }
  if (phase_ == CarEntryPhase::Driving) return;
  phaseElapsed_ += engine::Time::deltaTime();
  const float normalized = PhaseNormalizedTime();
  // The hook or a listener may change the phase; the comparison below then keeps FinishPhase from
  // ending the new one.
  const CarEntryPhase current = phase_;
  OnPhaseFrame(current, normalized);
  // Iterates over a copy because a listener may call AddPhaseListener, and growing the vector
  // would invalidate the loop. Values can pass 1: 0.75 elapsed of 0.6 reports 1.25.
  for (const PhaseListener& listener : std::vector<PhaseListener>(listeners_)) listener(current, normalized);
  if (phase_ == current && normalized >= 1) FinishPhase();
}

void WalkingCharacterController::Walk() {
  using engine::Input;
  using engine::KeyCode;
  float forward = 0;
  float turn = 0;
  if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) forward += 1;
  if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) forward -= 1;
  if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) turn += 1;
  if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) turn -= 1;
  if (InputController* controls = InputController::instance.get()) {
    if (controls->getInVehicleUI) controls->getInVehicleUI->SetActive(NearestCar() != nullptr);
  }
  engine::Transform& body = Character().transform();
  const float dt = engine::Time::deltaTime();
  if (turn != 0) body.RotateLocalY(turn * turnSpeed * dt);
  // Taken after the turn, so the step follows the new heading. Opposite keys cancel to 0.
  const engine::Vec3 step = body.forward() * (forward * walkSpeed);
  if (auto* rigidbody = Character().GetComponent<engine::Rigidbody>(); rigidbody && !rigidbody->isKinematic()) {
    // Set even when forward is 0, which stops the body on key release. Physics applies the time
    // step here; the branch below multiplies by dt itself, so speed 3 at 0.02 s moves 0.06.
    rigidbody->set_velocity(step);
  } else if (forward != 0) {
    body.set_position(body.position() + step * dt);
  }
}

}  // namespace vehicles
