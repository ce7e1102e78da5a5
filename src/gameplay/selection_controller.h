#pragma once
// Places the chosen vehicle at the level's spawn point; for parking-lot levels also hands the
// camera to it. Offers the garage: a delayed return to the vehicle selection.
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace vehicles {
class VehicleFollowCamera;
}

class SelectionController : public engine::Behaviour {
 public:
  // The spawner of the gameplay scene that started last; set at its scene start.
  static engine::Ref<SelectionController> instance;

  std::vector<engine::Ref<engine::GameObject>> spawnableVehicles;
  std::shared_ptr<engine::AsyncOperation> async;
  engine::Ref<engine::Image> LoadingBar;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::GameObject> Playerthird;
  engine::Ref<engine::GameObject> maincamera;

  void Awake() override;
  void Start() override;

  // Parking-lot levels: hides the walking player's camera rig and switches the main camera
  // from the character follow camera to the vehicle follow camera, which it returns.
  vehicles::VehicleFollowCamera* HandCameraToVehicle();
  engine::GameObject* Spawn(engine::GameObject* vehicle, engine::Vec3 position, engine::Quat rotation);
  void Garrage();
  engine::Sequence Load_Scene(std::string Scene);

  // The vehicle placed at this scene's start, for reports and tests.
  engine::GameObject* spawned() const { return spawned_.get(); }

 private:
  engine::GameObject* ChosenTemplate();
  engine::Ref<engine::GameObject> spawned_;
};

void RegisterSelectionControllerType();
