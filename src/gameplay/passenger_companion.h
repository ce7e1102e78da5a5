#pragma once
// A passenger's boarding: touching a handle trigger on the player's car starts a scripted
// walk-in (slide to the handle, open the door, climb in, close it, sit); a drop-off lets the
// seated passenger climb out again. One step per frame, paced by the animator's normalized
// time of the state playing on layer 0.
#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace motor {
class ThirdPersonCharacter;
}
namespace vehicles {
class AIVehicle;
class VehicleControl;
}  // namespace vehicles

enum class PassengerCarStatus { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6 };

struct CharacterComponents {
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Collider> myCollider;
  engine::Ref<motor::ThirdPersonCharacter> myThirdPersonCharacter;
};

class PassengerCompanion : public engine::Behaviour {
 public:
  CharacterComponents characterComponents;
  PassengerCarStatus passengerCarStatus = PassengerCarStatus::Idle;
  bool gettingOnCar = false;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<vehicles::AIVehicle> m_AIVehicle;
  engine::Ref<vehicles::VehicleControl> m_VehicleControl;
  engine::Ref<engine::Transform> handleTrigger;
  engine::Ref<engine::Transform> door;
  engine::Ref<engine::Transform> sitPoint;
  bool getoutofcar = false;

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;

  void GetinCar();
  // The passenger's own motor, body and collider: on to walk, off while held by a seat.
  void ComponentsStatus(bool active);

 private:
  float NormalizedTime() const;
  void ChangePhase(PassengerCarStatus next);
  bool MayLeave() const;
  void SwingDoor(engine::Transform* which, bool open, float speed);
  void FinishCloseDoor();
};

// Straight move of at most 3 units per second of frame time, landing on the point when closer.
engine::Vec3 PassengerMoveToward(const engine::Vec3& from, const engine::Vec3& to, float deltaTime);
// Spherical turn at `degreesPerSecond`, landing on the wanted rotation when within the step.
engine::Quat PassengerTurnToward(const engine::Quat& from, const engine::Quat& to, float degreesPerSecond,
                                 float deltaTime);

// Passenger, PassengerCompanion and their records.
void RegisterPassengerTypes();
