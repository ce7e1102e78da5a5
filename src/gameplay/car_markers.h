#pragma once
// Markers on the player's car, set in its template: how many doors it has, its seats (one
// handle trigger each), and for each handle the door and seat it leads to.
#include "platform/behaviour.h"
#include "platform/transform.h"

// On the car's body object; is2door wins when both are set.
class DoorCount : public engine::Behaviour {
 public:
  bool is2door = false;
  bool is4door = false;
};

// A seat record: the handle trigger a passenger walks to. Its collider (tagged
// "PassengerTrigger") stays off until a pick-up sends a passenger to it.
class CarComponentsForPassenger : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> handleTrigger;
};

// On each handle trigger.
class pointside : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> door;
  engine::Ref<engine::Transform> sitpoint;
};

// On each door: which way it swings open; LeftSide wins when both are set.
class Doorside : public engine::Behaviour {
 public:
  bool LeftSide = false;
  bool RightSide = false;
};
