#pragma once
// Where things are on a car: the camera views the follow camera can switch between, the
// door the walking character uses, and the seat it sits in.
#include <vector>

#include "platform/behaviour.h"
#include "platform/transform.h"

namespace vehicles {

class CarParts : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> cameraViews;
  engine::Ref<engine::Transform> driverDoor;  // where the character stands to get in or out
  engine::Ref<engine::Transform> driverSeat;
};

}  // namespace vehicles
