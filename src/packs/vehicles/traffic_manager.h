#pragma once
// The scene's camera switchboard: the character camera (player camera) and the vehicle
// follow camera, both on the main camera.
#include "packs/vehicles/follow_cameras.h"
#include "platform/behaviour.h"

namespace vehicles {

class TrafficManager : public engine::Behaviour {
 public:
  static inline engine::Ref<TrafficManager> instance;

  engine::Ref<CharacterFollowCamera> playerCamera;
  engine::Ref<VehicleFollowCamera> vehicleCamera;

  // Camera on the car (character camera off), or back on the character.
  void FollowVehicle(engine::Transform& car);
  void FollowCharacter();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace vehicles
