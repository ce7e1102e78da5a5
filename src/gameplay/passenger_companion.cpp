/*
 * Plays a passenger's whole ride as a chain of phases: stepping up to the door handle, opening the
 * door, sitting down, closing it, riding, climbing out and shutting the door again. Touching a
 * handle trigger records the car, door and seat and sets `gettingOnCar`; from then on Update runs
 * one phase per frame. Most phases are timed by the animator's normalized time, which ChangePhase
 * sets back to zero. The ride lasts until MayLeave allows the exit, usually after a parking zone
 * has set `getoutofcar`. The car is handed back to the player twice, after boarding and after the
 * exit.
 */
#include "gameplay/passenger_companion.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "gameplay/car_markers.h"
#include "gameplay/passenger.h"
#include "packs/motor/third_person_character.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "packs/vehicles/vehicle_control.h"
#include "packs/vehicles/walking_character.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace {
constexpr float kMoveSpeed = 3;
constexpr float kRadToDeg = 57.29577951308232f;

void PlaySound(const engine::Ref<engine::AudioSource>& sound) {
  if (engine::AudioSource* source = sound.get()) source->Play();
}

// True within 0.00001 units and about 0.16 degrees. The absolute value is needed because a
// quaternion and its negative describe the same rotation.
bool SamePose(const engine::Transform& a, const engine::Transform& b) {
  const engine::Vec3 gap = a.position() - b.position();
  return glm::dot(gap, gap) < 1e-10f && std::abs(glm::dot(a.rotation(), b.rotation())) > 0.999999f;
}
}  // namespace

// At 3 units per second, a frame of 0.02 seconds covers at most 0.06 units.
engine::Vec3 PassengerMoveToward(const engine::Vec3& from, const engine::Vec3& to, float deltaTime) {
  return engine::math::MoveTowards(from, to, kMoveSpeed * deltaTime);
}

// Turns at a steady speed by taking the share of the remaining angle that fits in this frame: with
// 90 degrees to go, 250 degrees per second and 0.02 seconds, that is 5/90 of the way.
engine::Quat PassengerTurnToward(const engine::Quat& from, const engine::Quat& to, float degreesPerSecond,
                                 float deltaTime) {
  const float dot = std::abs(glm::dot(from, to));
  // The min keeps a dot product rounded just above 1 out of acos, which would return NaN. Nearly
  // equal rotations count as angle 0 and return the target itself, which also avoids dividing by
  // zero below.
  const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * kRadToDeg;
  if (angle == 0) return to;
  return engine::math::Slerp(from, to, std::min(1.0f, degreesPerSecond * deltaTime / angle));
}

void PassengerCompanion::Start() {
  // Replaces whatever the scene put in the field.
  m_Animator = GetComponent<engine::Animator>();
  // Every phase waits on the animator's normalized time: without one a boarding never ends.
  if (!m_Animator)
    engine::log::Warning(fmt::format("PassengerCompanion on \"{}\" has no Animator; it cannot board", name()));
}

void PassengerCompanion::Update() {
  if (gettingOnCar) GetinCar();
}

// False hands the body over to the scripted movement: motor and collider off, rigidbody kinematic,
// so physics does not pull against the positions set each frame. True gives it back.
void PassengerCompanion::ComponentsStatus(bool active) {
  if (auto* motor = characterComponents.myThirdPersonCharacter.get()) motor->set_enabled(active);
  if (auto* body = characterComponents.myRigidbody.get()) body->set_isKinematic(!active);
  if (auto* collider = characterComponents.myCollider.get()) collider->set_enabled(active);
}

void PassengerCompanion::OnTriggerStay(engine::Collider& other) {
  // A handle another passenger switched off earlier in this step is not free any more.
  if (!gameObject().CompareTag("Human") || !other.CompareTag("PassengerTrigger") || !other.enabled()) return;
  // A rider sent to a handle boards there, not at one it brushes past on its way: that one is
  // another rider's, who would be left standing at the kerb.
  if (const auto* walker = GetComponent<Passenger>(); walker && walker->Target && walker->Target.get() != &other.transform())
    return;
  vehicles::InputController* controls = vehicles::InputController::instance.get();
  if (controls && controls->getInVehicleUI) controls->getInVehicleUI->SetActive(true);
  // An active agent would go on steering the passenger while the phases move it.
  if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->set_enabled(false);
  // Claims the handle: the enabled() test above turns away the next passenger to touch it.
  other.set_enabled(false);
  // A missing input controller counts as mode 0, in which no boarding starts.
  const int mode = controls ? controls->controlMode : 0;
  // The handle sits somewhere below the car, so the car's components are looked for on the topmost
  // object.
  engine::GameObject& car = other.transform().root().gameObject();
  if ((mode != 1 && mode != 2) || !car.GetComponent<CarComponentsForPassenger>()) return;
  m_AIVehicle = car.GetComponent<vehicles::AIVehicle>();
  m_VehicleControl = car.GetComponent<vehicles::VehicleControl>();
  const auto* marks = other.GetComponent<pointside>();
  // Door and seat come from the handle's own marks, so each passenger uses the side it walked to.
  // Either may be null; the phases check before using them.
  door = marks ? marks->door.get() : nullptr;
  sitPoint = marks ? marks->sitpoint.get() : nullptr;
  handleTrigger = &other.transform();
  gettingOnCar = true;
}

float PassengerCompanion::NormalizedTime() const {
  const engine::Animator* animator = m_Animator.get();
  return animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

// The clock must restart with the phase. Otherwise the next phase would still read a time of 1 or
// more and end at once.
void PassengerCompanion::ChangePhase(PassengerCarStatus next) {
  if (engine::Animator* animator = m_Animator.get()) {
    // The animator receives the phase's number, for example 2 for inCar.
    animator->SetFloat("CarStatus", static_cast<float>(next));
    animator->ForceStateNormalizedTime(0);
  }
  passengerCarStatus = next;
}

// In mode 2 the passenger also leaves when the player stops driving; in mode 1 only the flag lets
// it out, and in other modes it stays seated.
bool PassengerCompanion::MayLeave() const {
  const vehicles::InputController* controls = vehicles::InputController::instance.get();
  const int mode = controls ? controls->controlMode : 0;
  if (mode == 2) return getoutofcar || !vehicles::InputController::isDriving;
  if (mode == 1) return getoutofcar;
  return false;
}

// Open is yaw +45 (LeftSide) or -45 (RightSide) degrees; a door with neither flag stays shut.
void PassengerCompanion::SwingDoor(engine::Transform* which, bool open, float speed) {
  if (!which) return;
  // The identity rotation, which is the closed door.
  engine::Quat wanted{1, 0, 0, 0};
  if (open) {
    const auto* side = which->GetComponent<Doorside>();
    if (!side || (!side->LeftSide && !side->RightSide)) return;
    wanted = engine::math::FromEuler({0, side->LeftSide ? 45.0f : -45.0f, 0});
  }
  // Moves the door by one frame's share, so callers repeat it every frame: 45 degrees at 300 per
  // second take 0.15 seconds.
  which->set_localRotation(PassengerTurnToward(which->localRotation(), wanted, speed, engine::Time::deltaTime()));
}

void PassengerCompanion::GetinCar() {
  engine::Transform& self = transform();
  engine::Transform* handle = handleTrigger.get();
  engine::Transform* seat = sitPoint.get();
  const float dt = engine::Time::deltaTime();
  const float nt = NormalizedTime();
  switch (passengerCarStatus) {
    case PassengerCarStatus::Idle: {
      // Becoming a child of the seat makes the passenger move along with the car from here on.
      if (seat && self.parent() != seat) self.SetParent(seat, true);
      ComponentsStatus(false);
      if (!handle) return;
      self.set_position(PassengerMoveToward(self.position(), handle->position(), dt));
      self.set_rotation(PassengerTurnToward(self.rotation(), handle->rotation(), 250, dt));
      // Stays in this phase until the passenger stands exactly at the handle, since the door
      // animation starts from that pose.
      if (!SamePose(self, *handle)) return;
      if (engine::Animator* animator = m_Animator.get()) {
        animator->ForceStateNormalizedTime(0);
        // Sets the OpenDoor number by hand, because entering the drive state also needs the
        // DriveCar flag and an explicit Play, which ChangePhase does not do.
        animator->SetFloat("CarStatus", 1);
        animator->SetBool("DriveCar", true);
        animator->Play("Drive Car", 0, 0);
      }
      if (auto* control = m_VehicleControl.get()) PlaySound(control->openDoorSound);
      passengerCarStatus = PassengerCarStatus::OpenDoor;
      return;
    }
    case PassengerCarStatus::OpenDoor:
      // The door waits for 60% of the animation before it swings.
      if (nt > 0.6f) SwingDoor(door.get(), true, 300);
      if (nt >= 1) ChangePhase(PassengerCarStatus::inCar);
      return;
    case PassengerCarStatus::inCar:
      // For the first 30% the passenger only turns to line up with its parent; after that it
      // slides onto the seat while turning to the seat's rotation.
      if (nt > 0.3f && seat) {
        self.set_position(PassengerMoveToward(self.position(), seat->position(), dt));
        self.set_rotation(PassengerTurnToward(self.rotation(), seat->rotation(), 250, dt));
      } else if (nt <= 0.3f) {
        self.set_localRotation(PassengerTurnToward(self.localRotation(), {1, 0, 0, 0}, 500, dt));
      }
      if (nt >= 1) ChangePhase(PassengerCarStatus::RollDoor);
      return;
    case PassengerCarStatus::RollDoor:
      if (nt > 0.5f) SwingDoor(door.get(), false, 250);
      if (nt < 1) return;
      ChangePhase(PassengerCarStatus::Sit);
      if (auto* control = m_VehicleControl.get()) PlaySound(control->closeDoorSound);
      // The car was held since the zone completed; with the passenger seated the player may drive
      // on.
      Passenger::ReadyToDrive();
      return;
    case PassengerCarStatus::Sit:
      // Both must hold: the sitting-down animation has finished and leaving is allowed. This is
      // the phase that lasts for the whole drive.
      if (nt < 1 || !MayLeave()) return;
      ChangePhase(PassengerCarStatus::OutCar);
      // Empty with the engine on, unless the player is at the wheel of this very car: a
      // drop-off mid-level must not leave the player unable to drive on to the next ride.
      if (auto* driver = m_AIVehicle.get(); driver && !(vehicles::InputController::isDriving &&
                                                        driver->vehicleStatus == vehicles::VehicleStatus::Player)) {
        driver->vehicleStatus = vehicles::VehicleStatus::EmptyOn;
      }
      if (auto* control = m_VehicleControl.get()) PlaySound(control->openDoorSound);
      return;
    case PassengerCarStatus::OutCar:
      // The door opens between 10% and 30%, and only then does the passenger move out towards the
      // handle.
      if (nt > 0.3f && handle) {
        self.set_position(PassengerMoveToward(self.position(), handle->position(), dt));
        self.set_rotation(PassengerTurnToward(self.rotation(), handle->rotation(), 250, dt));
      } else if (nt > 0.1f && nt <= 0.3f) {
        SwingDoor(door.get(), true, 250);
      }
      if (nt >= 1) ChangePhase(PassengerCarStatus::CloseDoor);
      return;
    case PassengerCarStatus::CloseDoor:
      // Repeated each frame of this phase; FinishCloseDoor gives the view back to the car if the
      // player is still driving.
      if (auto* manager = vehicles::TrafficManager::instance.get()) {
        if (manager->playerCamera) manager->playerCamera->set_enabled(true);
        if (manager->vehicleCamera) manager->vehicleCamera->set_enabled(false);
      }
      if (nt <= 0.5f && nt > 0.2f) {
        const auto* marks = handle ? handle->GetComponent<pointside>() : nullptr;
        SwingDoor(marks ? marks->door.get() : nullptr, false, 250);
        if (engine::Animator* animator = m_Animator.get()) animator->SetBool("DriveCar", false);
      }
      // Ends at half the animation. FinishCloseDoor clears `gettingOnCar`, so it runs once per
      // ride.
      if (nt > 0.5f) FinishCloseDoor();
      return;
  }
}

void PassengerCompanion::FinishCloseDoor() {
  gettingOnCar = false;
  // Detached before physics is switched back on, so the passenger no longer follows the car.
  transform().SetParent(nullptr, true);
  ComponentsStatus(true);
  if (auto* control = m_VehicleControl.get()) PlaySound(control->closeDoorSound);
  // Keeps the heading and drops any tilt taken over from the car: (10, 90, 5) becomes (0, 90, 0).
  transform().set_eulerAngles({0, transform().eulerAngles().y, 0});
  // Back to Idle, so that a later boarding starts at the first phase.
  passengerCarStatus = PassengerCarStatus::Idle;
  Passenger::ReadyToDrive();
  if (auto* agent = GetComponent<engine::NavMeshAgent>()) {
    agent->set_enabled(true);
    agent->ResetPath();  // the kept destination is where the car stood at the pick-up
  }
  // The camera went back to the character while the passenger climbed out; a player still at
  // the wheel gets the car's camera again.
  vehicles::WalkingCharacterController* walker = vehicles::WalkingCharacterController::instance.get();
  vehicles::TrafficManager* manager = vehicles::TrafficManager::instance.get();
  if (walker && manager && walker->carParts && walker->phase() == vehicles::CarEntryPhase::Driving) {
    manager->FollowVehicle(walker->carParts->transform());
  }
}

void RegisterPassengerTypes() {
  using engine::RegisterComponent;
  // These numbers also reach the animator as CarStatus, so reordering the phases would play the
  // wrong animations.
  engine::RegisterEnum<PassengerCarStatus>(
      "PassengerCarStatus",
      {{"Idle", 0}, {"OpenDoor", 1}, {"inCar", 2}, {"RollDoor", 3}, {"Sit", 4}, {"OutCar", 5}, {"CloseDoor", 6}});
  engine::RegisterRecord<CharacterComponents>("CharacterComponents")
      .Field("myRigidbody", &CharacterComponents::myRigidbody)
      .Field("myCollider", &CharacterComponents::myCollider)
      .Field("myThirdPersonCharacter", &CharacterComponents::myThirdPersonCharacter);
  RegisterComponent<Passenger>("Passenger")
      .Field("Target", &Passenger::Target)
      .Field("nav", &Passenger::nav)
      .Op("Move", &Passenger::Move);
  RegisterComponent<PassengerCompanion>("PassengerCompanion")
      .Field("characterComponents", &PassengerCompanion::characterComponents)
      .Field("PassengerCarStatus", &PassengerCompanion::passengerCarStatus)
      .Field("gettingOnCar", &PassengerCompanion::gettingOnCar)
      .Field("m_Animator", &PassengerCompanion::m_Animator)
      .Field("m_AIVehicle", &PassengerCompanion::m_AIVehicle)
      .Field("m_VehicleControl", &PassengerCompanion::m_VehicleControl)
      .Field("handleTrigger", &PassengerCompanion::handleTrigger)
      .Field("door", &PassengerCompanion::door)
      .Field("sitPoint", &PassengerCompanion::sitPoint)
      .Field("getoutofcar", &PassengerCompanion::getoutofcar);
}
