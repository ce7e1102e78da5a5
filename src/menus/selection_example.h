#pragma once
// A vehicle showroom: a copy of every vehicle at one spot, one shown at a time, browsing with
// wrap-around; choosing one stores its index and goes on to the level selection.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/transform.h"

class SelectionExample : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> spawnableVehicles;
  std::vector<engine::Ref<engine::GameObject>> _spawnedVehicles;
  engine::Ref<engine::Transform> spawnPosition;
  int32_t selectedIndex = 0;
  std::shared_ptr<engine::AsyncOperation> async;

  void Start() override;

  void CreateVehicles();
  engine::GameObject* Spawn(engine::GameObject* vehicle, engine::Vec3 position, engine::Quat rotation);
  void NextVehicle();
  void PreviousVehicle();
  void SelectVehicle();
  engine::Sequence LevelStart();

 private:
  void ShowSelected();
};
