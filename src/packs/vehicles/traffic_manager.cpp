/*
 * Holds the scene's shared instance and enables one follow camera while disabling the other,
 * skipping whichever is unset.
 */
#include "packs/vehicles/traffic_manager.h"

namespace vehicles {

void TrafficManager::Awake() { instance = this; }

void TrafficManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void TrafficManager::FollowVehicle(engine::Transform& car) {
  if (playerCamera) playerCamera->set_enabled(false);
  if (vehicleCamera) {
    // Set before enabling, so the camera does not start on the previous car.
    vehicleCamera->target = &car;
    vehicleCamera->set_enabled(true);
  }
}

void TrafficManager::FollowCharacter() {
  if (playerCamera) playerCamera->set_enabled(true);
  if (vehicleCamera) vehicleCamera->set_enabled(false);
}

}  // namespace vehicles
