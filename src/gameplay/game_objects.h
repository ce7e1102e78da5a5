#pragma once
// The gameplay scene's registry of what the parking zones, the passengers and the phone call
// share: the parking flags, the two rides' passengers, the pick-up and drop-off markers, the
// parking meter, the ride step and the player's car body.
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/ui.h"

class GameObjects : public engine::Behaviour {
 public:
  // The registry of the current scene; one of an unloaded scene reads as none.
  static inline engine::Ref<GameObjects> Instance;

  bool isParking = false;                                   // a zone's outcome is under way: no meter fills
  bool isFixParking = false;                                // the car touched a precise-stop mark: meters may fill
  std::vector<engine::Ref<engine::GameObject>> passengers;  // first ride; index = seat
  std::vector<engine::Ref<engine::GameObject>> SecondPickPassengers;  // hidden until the first drop-off
  engine::Ref<engine::Rigidbody> playerRigid;
  std::vector<engine::Ref<engine::GameObject>> Pickpoints;  // entry 1: the second ride's pick-up
  std::vector<engine::Ref<engine::GameObject>> DropPoints;  // two or more: a second ride
  engine::Ref<engine::Image> ParkingFill;
  int32_t ParkingCounter = 0;  // zones completed in this level

  void Awake() override;
  // Runs after the spawner has placed the player's car.
  void Start() override;
};

void RegisterGameObjectsType();
