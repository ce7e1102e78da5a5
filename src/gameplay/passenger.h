#pragma once
// A passenger's walker: switched on by a pick-up, it walks the passenger over the navigation
// mesh to the handle trigger it was given. Also the call that hands the car back to the
// player once a passenger has sat down or got out.
#include "platform/behaviour.h"
#include "platform/navigation.h"
#include "platform/sequence.h"
#include "platform/transform.h"

class Passenger : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Target;  // a handle trigger
  engine::Ref<engine::NavMeshAgent> nav;

  void Start() override;
  void Move();
  engine::Sequence MoveToTarget();
  // Releases the player's car and empties the parking meter and flags.
  static void ReadyToDrive();
};
