#include "gameplay/game_objects.h"

#include "packs/vehicles/vehicle_control.h"
#include "platform/log.h"
#include "platform/registry.h"

void GameObjects::Awake() {
  if (!Instance) Instance = this;
}

void GameObjects::Start() {
  // The player's car is the car controller on an object tagged "Vehicle"; traffic cars carry
  // car controllers too, so the first one found is only the fallback.
  vehicles::VehicleControl* car = nullptr;
  for (vehicles::VehicleControl* control : engine::FindObjectsOfType<vehicles::VehicleControl>()) {
    if (!car) car = control;
    if (control->gameObject().CompareTag("Vehicle")) {
      car = control;
      break;
    }
  }
  playerRigid = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
  if (!playerRigid) engine::log::Warning("GameObjects: no player car body in this scene; zones hold nothing");
}

void RegisterGameObjectsType() {
  // After the spawner (-100), before anything that reads playerRigid at its start.
  engine::RegisterComponent<GameObjects>("GameObjects")
      .Field("isParking", &GameObjects::isParking)
      .Field("isFixParking", &GameObjects::isFixParking)
      .Field("passengers", &GameObjects::passengers)
      .Field("SecondPickPassengers", &GameObjects::SecondPickPassengers)
      .Field("playerRigid", &GameObjects::playerRigid)
      .Field("Pickpoints", &GameObjects::Pickpoints)
      .Field("DropPoints", &GameObjects::DropPoints)
      .Field("ParkingFill", &GameObjects::ParkingFill)
      .Field("ParkingCounter", &GameObjects::ParkingCounter)
      .Order(-50);
}
